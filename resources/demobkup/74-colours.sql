-- Rotation colours of the crops (numbers 1 to 11) and pastures (12 to 16).
UPDATE entone SET colno = 2 WHERE entid = 1;
UPDATE entone SET colno = 5 WHERE entid = 2;
UPDATE entone SET colno = 13 WHERE entid = 3;
UPDATE entone SET colno = 15 WHERE entid = 4;
