-- The marker: its presence tells a database of this program from any other
-- file, its single value a working database ("Narb") from a backup copy
-- ("BACKUP"). Backups and restores change the one row and never add one.
CREATE TABLE Narb (
  Narb                    VARCHAR(10) COLLATE JETNOCASE
);

INSERT INTO Narb (Narb) VALUES ('Narb');
