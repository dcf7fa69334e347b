-- The marker: its presence tells a database of this program from any other
-- file, its value in Narb a working database ("Narb") from a backup copy
-- ("BACKUP"). ORIGINE records, in a backup copy, the full path of the
-- database file the copy was made from, so that a restore takes only the
-- copies of the database in use; a working database leaves it empty.
-- Backups and restores change the one row and never add one.
CREATE TABLE Narb (
  Narb                    VARCHAR(10) COLLATE JETNOCASE,
  ORIGINE                 VARCHAR(255) COLLATE JETNOCASE
);

INSERT INTO Narb (Narb) VALUES ('Narb');
