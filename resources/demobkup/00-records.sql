-- The records every data set carries: the business record, the hand-over
-- record, the id sequences and the two fixed chart rows.
INSERT INTO general (busname, add1, add2, yrstartdate, firstyear, lastyear, openbal, version, num1, num2, num10, num18, num38, num46)
VALUES ('Wattle Creek Farm', '1120 Wattle Creek Road', 'Yass NSW 2582', '2026-07-01', 2026, 0, 25000, 5.093, 2, 3, 1, 12, 0, 1);
INSERT INTO gentemp (country, cptype) VALUES ('AUS', 'C');
INSERT INTO counter (cfilename, nprevno) VALUES ('nominal', 3);
INSERT INTO counter (cfilename, nprevno) VALUES ('entone', 1);
INSERT INTO counter (cfilename, nprevno) VALUES ('ent', 1);
INSERT INTO counter (cfilename, nprevno) VALUES ('trad', 1);
INSERT INTO counter (cfilename, nprevno) VALUES ('assets', 1);
INSERT INTO nominal (nglid, norder, nband, cname, sht, npr, cvatcode) VALUES (1, 1, 10, 'Capital account', 'CAP', 1, 'E');
INSERT INTO nominal (nglid, norder, nband, cname, sht, npr, cvatcode) VALUES (2, 2, 8, 'GST account', 'GST', 1, 'E');
