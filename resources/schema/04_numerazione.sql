-- Numbering: the accounts of each year and one row of counters per year and
-- account. Both start empty; the start procedure writes account "001" and
-- its counters for the current year.

CREATE TABLE CONTI_FATTURAZIONE (
  CONTO_ID                VARCHAR(10) NOT NULL COLLATE JETNOCASE,
  ANNO                    SMALLINT NOT NULL,
  DESCRIZIONE             VARCHAR(50) COLLATE JETNOCASE,
  CHAR_SEPARAZIONE        VARCHAR(5) COLLATE JETNOCASE,
  PRE_FATT_NUM            YESNO_INT NOT NULL DEFAULT 0,
  VISIBILE                YESNO_INT NOT NULL DEFAULT 0,
  PRIMARY KEY (CONTO_ID, ANNO)
);

-- The next number to give, one column per outgoing document type; a new row
-- starts every counter at 1.
CREATE TABLE NUMERAZIONE (
  ANNO                    SMALLINT NOT NULL,
  CONTO_ID                VARCHAR(10) NOT NULL COLLATE JETNOCASE,
  F                       INTEGER DEFAULT 1,
  R                       INTEGER DEFAULT 1,
  N                       INTEGER DEFAULT 1,
  B                       INTEGER DEFAULT 1,
  O                       INTEGER DEFAULT 1,
  P                       INTEGER DEFAULT 1,
  PRIMARY KEY (ANNO, CONTO_ID)
);
