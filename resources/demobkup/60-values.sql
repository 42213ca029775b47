-- The value list: crop and pasture inputs and produce, animals, other enterprises' rates.
INSERT INTO products (num, cname, prodtype, amt, ldelete, lused, units) VALUES (1, 'Urea', 1, 640, 0, 0, 'tonne');
INSERT INTO products (num, cname, prodtype, amt, ldelete, lused, units) VALUES (2, 'MAP', 1, 980, 0, 0, 'tonne');
INSERT INTO products (num, cname, prodtype, amt, ldelete, lused, units) VALUES (3, 'Glyphosate 450', 1, 6.5, 0, 0, 'litre');
INSERT INTO products (num, cname, prodtype, amt, ldelete, lused, units) VALUES (4, 'Wheat APW', 1, 345, 0, 0, 'tonne');
INSERT INTO products (num, cname, prodtype, amt, ldelete, lused, units) VALUES (5, 'Lucerne seed', 1, 9.8, 0, 0, 'kg');
INSERT INTO products (num, cname, prodtype, amt, ldelete, lused, units) VALUES (6, 'Merino ewe', 2, 180, 0, 0, 'head');
INSERT INTO products (num, cname, prodtype, amt, ldelete, lused, units) VALUES (7, 'Prime lamb', 2, 165, 0, 0, 'head');
INSERT INTO products (num, cname, prodtype, amt, ldelete, lused, units) VALUES (8, 'Drench', 2, 0.45, 0, 1, 'dose');
INSERT INTO products (num, cname, prodtype, amt, ldelete, lused, units) VALUES (9, 'Contract spraying', 3, 12, 0, 0, 'ha');
INSERT INTO products (num, cname, prodtype, amt, ldelete, lused, units) VALUES (10, 'Farm-stay night', 3, 140, 0, 0, 'night');
