-- The settings record, the users, the letterhead and its logos. All start
-- empty: the settings loader writes the settings row with its defaults on
-- the first start, the letterhead window writes the letterhead.

-- Exactly one row. CREA_BCK_AUTO, UNO_AL_GIORNO, APERTURA, PULIZIABCK and
-- NBCK are the backup columns, which mark a database of the current version.
CREATE TABLE IMPOSTAZIONI (
  PAESE                   VARCHAR(50) COLLATE JETNOCASE,
  REGIONE                 VARCHAR(50) COLLATE JETNOCASE,
  PROVINCIA               VARCHAR(50) COLLATE JETNOCASE,
  COMUNE                  VARCHAR(50) COLLATE JETNOCASE,
  IVA                     VARCHAR(150) COLLATE JETNOCASE,
  SCONTO_CLIENTE          YESNO_INT NOT NULL DEFAULT 0,
  MODPAG_CLIENTE          YESNO_INT NOT NULL DEFAULT 0,
  NO_LOGIN                YESNO_INT NOT NULL DEFAULT 0,
  STM_TESTO_LOGO          YESNO_INT NOT NULL DEFAULT 0,
  CTR_PIVA                YESNO_INT NOT NULL DEFAULT 0,
  CTR_COD_FISC            YESNO_INT NOT NULL DEFAULT 0,
  VIS_SCADENZARIO         YESNO_INT NOT NULL DEFAULT 0,
  PERIODO_SCADENZARIO     VARCHAR(50) COLLATE JETNOCASE,
  TROVA_DATI_COMUNE       YESNO_INT NOT NULL DEFAULT 0,
  APRI_GEST_COMUNI        YESNO_INT NOT NULL DEFAULT 0,
  STM_COMUNE              VARCHAR(50) COLLATE JETNOCASE,
  SALVA_IMPO_FORM         YESNO_INT NOT NULL DEFAULT 0,
  CREA_BCK_AUTO           YESNO_INT NOT NULL DEFAULT 0,
  UNO_AL_GIORNO           YESNO_INT NOT NULL DEFAULT 0,
  APERTURA                YESNO_INT NOT NULL DEFAULT 0,
  PULIZIABCK              YESNO_INT NOT NULL DEFAULT 0,
  NBCK                    INTEGER,
  DIR_FILE_ALLEGATI       VARCHAR(255) COLLATE JETNOCASE
);

-- Users and their levels (0 revoked, 1 view and print, 2 everything but
-- user management, 3 administrator). No row: nobody logs in. PASSWORD holds
-- a salted Argon2id hash in libsodium's string form, never the password
-- itself, hence its width. Logins are unique without regard to case, as the
-- login compares them.
CREATE TABLE UTENTI (
  UTE_ID                  INTEGER PRIMARY KEY AUTOINCREMENT,
  LOGIN                   VARCHAR(10) COLLATE JETNOCASE,
  PASSWORD                VARCHAR(128) COLLATE JETNOCASE,
  LIVELLO                 SMALLINT
);

CREATE UNIQUE INDEX UX_UTENTI_LOGIN ON UTENTI (LOGIN);

-- The letterhead: one row, copied into every new outgoing document.
CREATE TABLE INTESTAZIONE (
  SOCIETA                 VARCHAR(255) COLLATE JETNOCASE,
  LOGO_ID                 INTEGER,
  LOGO_TESTO              VARCHAR(255) COLLATE JETNOCASE,
  PIE_DI_PAGINA1          VARCHAR(255) COLLATE JETNOCASE,
  PIE_DI_PAGINA2          VARCHAR(255) COLLATE JETNOCASE,
  PIE_DI_PAGINA3          VARCHAR(255) COLLATE JETNOCASE
);

-- Logo pictures, each the complete bytes of a BMP file; at most one is the
-- default for new documents.
CREATE TABLE LOGHI (
  LOGO_ID                 INTEGER PRIMARY KEY AUTOINCREMENT,
  LOGO                    BLOB,
  "DEFAULT"               YESNO_INT NOT NULL DEFAULT 0
);
