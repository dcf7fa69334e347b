-- The marker: its presence tells a database of this program from any other
-- file, its value in Narb a working database ("Narb") from a backup copy
-- ("BACKUP"). ORIGINE records, in a backup copy, the full path of the
-- database file the copy was made from, and DATA_COPIA the moment it was
-- made, so that a restore and a clean-up take only the copies of the
-- database in use and know which was made last, whatever the files' dates;
-- a working database leaves them empty.
-- Backups and restores change the one row, and write it into a table left
-- without any.
CREATE TABLE Narb (
  Narb                    VARCHAR(10) COLLATE JETNOCASE,
  ORIGINE                 VARCHAR(255) COLLATE JETNOCASE,
  DATA_COPIA              DATETIME_TEXT
);

INSERT INTO Narb (Narb) VALUES ('Narb');
