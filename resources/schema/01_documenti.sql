-- Outgoing documents, their lines, incoming documents, links between
-- documents and instalments.
--
-- Every text column compares without regard to case (JETNOCASE), Yes/No
-- columns hold -1/0 and are never Null, dates are ISO text.

-- Outgoing documents of the six types F, N, R, P, B, O. The party snapshot
-- appears three times: the holder (no prefix), the recipient (D_) and the
-- carrier (V_); the D_ and V_ sets and the D_ transport columns belong to
-- transport documents only.
CREATE TABLE FATTURE (
  FATT_ID                 INTEGER PRIMARY KEY AUTOINCREMENT,
  TIPO                    VARCHAR(1) COLLATE JETNOCASE,
  FATT_NUM                INTEGER,
  CONTO_ID                VARCHAR(10) COLLATE JETNOCASE,
  ANNO                    SMALLINT,
  DATA_FATT               DATETIME_TEXT,
  LUOGO_EMISS             VARCHAR(50) COLLATE JETNOCASE,
  SOSPESA                 YESNO_INT NOT NULL DEFAULT 0,
  BLOCCATA                YESNO_INT NOT NULL DEFAULT 0,
  ELIMINATO               YESNO_INT NOT NULL DEFAULT 0,
  RIFERIMENTO             VARCHAR(150) COLLATE JETNOCASE,
  MODPAG_ID               INTEGER,
  DESCR_PAG               VARCHAR(255) COLLATE JETNOCASE,
  CONSEGNA_ID             INTEGER,
  DESCR_CONSEGNA          VARCHAR(255) COLLATE JETNOCASE,
  SOCIETA                 VARCHAR(255) COLLATE JETNOCASE,
  LOGO_ID                 INTEGER,
  LOGO_TESTO              VARCHAR(255) COLLATE JETNOCASE,
  PIE_DI_PAGINA1          VARCHAR(255) COLLATE JETNOCASE,
  PIE_DI_PAGINA2          VARCHAR(255) COLLATE JETNOCASE,
  PIE_DI_PAGINA3          VARCHAR(255) COLLATE JETNOCASE,
  TOT_FATT                DOUBLE,
  IMPONIBILE_IVA          DOUBLE,
  IMP_IVA                 DOUBLE,
  STATO_PAG               VARCHAR(1) COLLATE JETNOCASE,
  D_CAUSALE               VARCHAR(150) COLLATE JETNOCASE,
  D_MEZZO                 VARCHAR(20) COLLATE JETNOCASE,
  D_ASPETTO               VARCHAR(50) COLLATE JETNOCASE,
  D_COLLI                 VARCHAR(10) COLLATE JETNOCASE,
  D_PESO                  VARCHAR(10) COLLATE JETNOCASE,
  D_PORTO                 VARCHAR(20) COLLATE JETNOCASE,
  D_DATA_TRASPORTO        DATETIME_TEXT,
  D_DATA_RITIRO           DATETIME_TEXT,
  D_ANNOTAZIONI           VARCHAR(255) COLLATE JETNOCASE,
  ANA_ID                  INTEGER,
  ALIAS                   VARCHAR(50) COLLATE JETNOCASE,
  TIPO_ANAG               SMALLINT,
  RAGIONE_SOCIALE         VARCHAR(150) COLLATE JETNOCASE,
  COGNOME                 VARCHAR(50) COLLATE JETNOCASE,
  NOME                    VARCHAR(50) COLLATE JETNOCASE,
  REC_ID                  INTEGER,
  UFFICIO                 VARCHAR(150) COLLATE JETNOCASE,
  INDIRIZZO               VARCHAR(50) COLLATE JETNOCASE,
  NCIVICO                 VARCHAR(10) COLLATE JETNOCASE,
  CAP                     VARCHAR(10) COLLATE JETNOCASE,
  CITTA                   VARCHAR(30) COLLATE JETNOCASE,
  PROVINCIA               VARCHAR(2) COLLATE JETNOCASE,
  REGIONE                 VARCHAR(2) COLLATE JETNOCASE,
  PAESE                   VARCHAR(3) COLLATE JETNOCASE,
  DESCR_PAESE             VARCHAR(50) COLLATE JETNOCASE,
  PARTITA_IVA             VARCHAR(11) COLLATE JETNOCASE,
  CODICE_FISCALE          VARCHAR(16) COLLATE JETNOCASE,
  D_ANA_ID                INTEGER,
  D_ALIAS                 VARCHAR(50) COLLATE JETNOCASE,
  D_TIPO_ANAG             SMALLINT,
  D_RAGIONE_SOCIALE       VARCHAR(150) COLLATE JETNOCASE,
  D_COGNOME               VARCHAR(50) COLLATE JETNOCASE,
  D_NOME                  VARCHAR(50) COLLATE JETNOCASE,
  D_REC_ID                INTEGER,
  D_UFFICIO               VARCHAR(150) COLLATE JETNOCASE,
  D_INDIRIZZO             VARCHAR(50) COLLATE JETNOCASE,
  D_NCIVICO               VARCHAR(10) COLLATE JETNOCASE,
  D_CAP                   VARCHAR(10) COLLATE JETNOCASE,
  D_CITTA                 VARCHAR(30) COLLATE JETNOCASE,
  D_PROVINCIA             VARCHAR(2) COLLATE JETNOCASE,
  D_REGIONE               VARCHAR(2) COLLATE JETNOCASE,
  D_PAESE                 VARCHAR(3) COLLATE JETNOCASE,
  D_DESCR_PAESE           VARCHAR(50) COLLATE JETNOCASE,
  D_PARTITA_IVA           VARCHAR(11) COLLATE JETNOCASE,
  D_CODICE_FISCALE        VARCHAR(16) COLLATE JETNOCASE,
  V_ANA_ID                INTEGER,
  V_ALIAS                 VARCHAR(50) COLLATE JETNOCASE,
  V_TIPO_ANAG             SMALLINT,
  V_RAGIONE_SOCIALE       VARCHAR(150) COLLATE JETNOCASE,
  V_COGNOME               VARCHAR(50) COLLATE JETNOCASE,
  V_NOME                  VARCHAR(50) COLLATE JETNOCASE,
  V_REC_ID                INTEGER,
  V_UFFICIO               VARCHAR(150) COLLATE JETNOCASE,
  V_INDIRIZZO             VARCHAR(50) COLLATE JETNOCASE,
  V_NCIVICO               VARCHAR(10) COLLATE JETNOCASE,
  V_CAP                   VARCHAR(10) COLLATE JETNOCASE,
  V_CITTA                 VARCHAR(30) COLLATE JETNOCASE,
  V_PROVINCIA             VARCHAR(2) COLLATE JETNOCASE,
  V_REGIONE               VARCHAR(2) COLLATE JETNOCASE,
  V_PAESE                 VARCHAR(3) COLLATE JETNOCASE,
  V_DESCR_PAESE           VARCHAR(50) COLLATE JETNOCASE,
  V_PARTITA_IVA           VARCHAR(11) COLLATE JETNOCASE,
  V_CODICE_FISCALE        VARCHAR(16) COLLATE JETNOCASE
);

-- Not unique on purpose: a document in the trash may keep the number that a
-- live document has been given since.
CREATE INDEX IX_FATTURE_NUMERO ON FATTURE (TIPO, CONTO_ID, ANNO, FATT_NUM);
CREATE INDEX IX_FATTURE_DATA ON FATTURE (DATA_FATT);
-- The newest date of a type and account, which a new document starts from.
CREATE INDEX IX_FATTURE_TIPO_DATA ON FATTURE (TIPO, CONTO_ID, DATA_FATT);
CREATE INDEX IX_FATTURE_ANA ON FATTURE (ANA_ID);
-- The documents of one year, live or in the trash: the register's year.
CREATE INDEX IX_FATTURE_ANNO ON FATTURE (ANNO, ELIMINATO);

-- Lines of an outgoing document, numbered 1 to 99 within it.
CREATE TABLE DETT_FATTURE (
  FATT_ID                 INTEGER NOT NULL,
  NRIGA                   SMALLINT NOT NULL,
  ART_ID                  VARCHAR(30) COLLATE JETNOCASE,
  ALIAS                   VARCHAR(30) COLLATE JETNOCASE,
  DESCRIZIONE             VARCHAR(255) COLLATE JETNOCASE,
  QUANTITA                DOUBLE,
  PREZZO                  DOUBLE,
  SCONTO                  DOUBLE,
  IMPORTO                 DOUBLE,
  IVA                     DOUBLE,
  DESCR_IVA               VARCHAR(150) COLLATE JETNOCASE,
  TIPO_IVA                VARCHAR(1) COLLATE JETNOCASE,
  PRIMARY KEY (FATT_ID, NRIGA)
);

-- Documents received from suppliers, entered without lines. Their ids are
-- a space of their own that overlaps FATTURE's.
CREATE TABLE DOC_ENTRATA (
  FATT_ID                 INTEGER PRIMARY KEY AUTOINCREMENT,
  TIPO                    VARCHAR(1) COLLATE JETNOCASE,
  CONTO_ID                VARCHAR(10) COLLATE JETNOCASE,
  FATT_NUM                VARCHAR(50) COLLATE JETNOCASE,
  DATA_FATT               DATETIME_TEXT,
  ANNO                    SMALLINT,
  SOSPESA                 YESNO_INT NOT NULL DEFAULT 0,
  BLOCCATA                YESNO_INT NOT NULL DEFAULT 0,
  IMPONIBILE_IVA          DOUBLE,
  IMP_IVA                 DOUBLE,
  IMP_NON_DETR            DOUBLE,
  IVA_NON_DETR            DOUBLE,
  NON_IMPONIBILE          DOUBLE,
  ESENTE                  DOUBLE,
  ALTRO_NON_IMP           DOUBLE,
  TOT_FATT                DOUBLE,
  MODPAG_ID               INTEGER,
  DESCR_PAG               VARCHAR(255) COLLATE JETNOCASE,
  NOTE                    VARCHAR(255) COLLATE JETNOCASE,
  STATO_PAG               VARCHAR(1) COLLATE JETNOCASE,
  ANA_ID                  INTEGER,
  ALIAS                   VARCHAR(50) COLLATE JETNOCASE,
  TIPO_ANAG               SMALLINT,
  RAGIONE_SOCIALE         VARCHAR(150) COLLATE JETNOCASE,
  COGNOME                 VARCHAR(50) COLLATE JETNOCASE,
  NOME                    VARCHAR(50) COLLATE JETNOCASE,
  REC_ID                  INTEGER,
  UFFICIO                 VARCHAR(150) COLLATE JETNOCASE,
  INDIRIZZO               VARCHAR(50) COLLATE JETNOCASE,
  NCIVICO                 VARCHAR(10) COLLATE JETNOCASE,
  CAP                     VARCHAR(10) COLLATE JETNOCASE,
  CITTA                   VARCHAR(30) COLLATE JETNOCASE,
  PROVINCIA               VARCHAR(2) COLLATE JETNOCASE,
  REGIONE                 VARCHAR(2) COLLATE JETNOCASE,
  PAESE                   VARCHAR(3) COLLATE JETNOCASE,
  DESCR_PAESE             VARCHAR(50) COLLATE JETNOCASE,
  PARTITA_IVA             VARCHAR(11) COLLATE JETNOCASE,
  CODICE_FISCALE          VARCHAR(16) COLLATE JETNOCASE
);

CREATE INDEX IX_DOC_ENTRATA_DATA ON DOC_ENTRATA (DATA_FATT);
CREATE INDEX IX_DOC_ENTRATA_ANA ON DOC_ENTRATA (ANA_ID);
-- The documents of one type, account and year (the supplier's number is
-- text and is compared as text, so it stays out of the key), and those of
-- one year.
CREATE INDEX IX_DOC_ENTRATA_NUMERO ON DOC_ENTRATA (TIPO, CONTO_ID, ANNO);
CREATE INDEX IX_DOC_ENTRATA_ANNO ON DOC_ENTRATA (ANNO);

-- A link between two outgoing documents, each side carrying copies of its
-- document's type, number, account, date and trash flag. A link has no key;
-- the order of the sides means nothing, so both sides are indexed.
CREATE TABLE DOCTODOC (
  DOC_ID1                 INTEGER,
  DOC_TIPO1               VARCHAR(1) COLLATE JETNOCASE,
  DOC_NUM1                INTEGER,
  DOC_CONTO1              VARCHAR(10) COLLATE JETNOCASE,
  DOC_DATA1               DATETIME_TEXT,
  DOC_ELIM1               YESNO_INT NOT NULL DEFAULT 0,
  DOC_ID2                 INTEGER,
  DOC_TIPO2               VARCHAR(1) COLLATE JETNOCASE,
  DOC_NUM2                INTEGER,
  DOC_CONTO2              VARCHAR(10) COLLATE JETNOCASE,
  DOC_DATA2               DATETIME_TEXT,
  DOC_ELIM2               YESNO_INT NOT NULL DEFAULT 0
);

CREATE INDEX IX_DOCTODOC_DOC1 ON DOCTODOC (DOC_ID1);
CREATE INDEX IX_DOCTODOC_DOC2 ON DOCTODOC (DOC_ID2);

-- Instalments of documents of both directions. The owner is the pair
-- FATT_ID and MOV_CASSA: "E" names a FATTURE row, "U" a DOC_ENTRATA row.
CREATE TABLE PAGAMENTI (
  PAG_ID                  INTEGER PRIMARY KEY AUTOINCREMENT,
  FATT_ID                 INTEGER,
  MOV_CASSA               VARCHAR(1) COLLATE JETNOCASE,
  DATA_SCAD               DATETIME_TEXT,
  IMPORTO_SCAD            DOUBLE,
  TIPO_DESCR              VARCHAR(50) COLLATE JETNOCASE,
  PAGATO                  YESNO_INT NOT NULL DEFAULT 0,
  DATA_PAG                DATETIME_TEXT,
  MEZ_PAG                 VARCHAR(50) COLLATE JETNOCASE,
  CONTO_BANCARIO          VARCHAR(50) COLLATE JETNOCASE,
  NOTE                    VARCHAR(255) COLLATE JETNOCASE,
  BLOCCATO                YESNO_INT NOT NULL DEFAULT 0,
  NC_ID                   INTEGER
);

CREATE INDEX IX_PAGAMENTI_DOC ON PAGAMENTI (FATT_ID, MOV_CASSA);
CREATE INDEX IX_PAGAMENTI_SCAD ON PAGAMENTI (DATA_SCAD);
CREATE INDEX IX_PAGAMENTI_NC ON PAGAMENTI (NC_ID);

-- Rows that belong to a document never outlive it, whichever statement
-- deletes the document: its lines, its links on either side and its own
-- instalments (only those of its direction: the id spaces overlap).
CREATE TRIGGER TR_FATTURE_ELIMINA AFTER DELETE ON FATTURE
BEGIN
  DELETE FROM DETT_FATTURE WHERE FATT_ID = OLD.FATT_ID;
  DELETE FROM DOCTODOC WHERE DOC_ID1 = OLD.FATT_ID OR DOC_ID2 = OLD.FATT_ID;
  DELETE FROM PAGAMENTI WHERE FATT_ID = OLD.FATT_ID AND MOV_CASSA = 'E';
END;

CREATE TRIGGER TR_DOC_ENTRATA_ELIMINA AFTER DELETE ON DOC_ENTRATA
BEGIN
  DELETE FROM PAGAMENTI WHERE FATT_ID = OLD.FATT_ID AND MOV_CASSA = 'U';
END;
