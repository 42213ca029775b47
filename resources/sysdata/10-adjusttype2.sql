-- The adjustment types offered per enterprise kind (lorp C crop, P pasture,
-- B breeding livestock, T trading livestock, O other). At every start each
-- row is copied into the data set's adjusttype by num. num is the row's id
-- (it enters the adjustment keys, so it stays below 1000 and never changes);
-- type is the adjustment code that the copy of the base year applies:
--   1 sales value or income, 2 costs (bands 2 and 4), 3 livestock sales value,
--   4 seed used value (C) or purchases value (B, T), 5 crop yield,
--   6 births, 7 deaths, 10 quantity fed out, 11 value of produce fed out,
--   15 sales numbers, 16 purchase numbers.
-- Crops: ids 1 to 9.
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (1, 'C', 1, 'Crop sale price', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (2, 'C', 5, 'Crop yield', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (3, 'C', 2, 'Crop growing costs', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (4, 'C', 4, 'Value of seed used', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (5, 'C', 10, 'Quantity of grain fed out', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (6, 'C', 11, 'Value of grain fed out', 0);
-- Pastures: ids 10 to 19.
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (10, 'P', 1, 'Pasture income', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (11, 'P', 2, 'Pasture costs', 0);
-- Breeding livestock: ids 20 to 29.
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (20, 'B', 3, 'Livestock sale prices', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (21, 'B', 4, 'Livestock purchase prices', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (22, 'B', 2, 'Husbandry and feed costs', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (23, 'B', 6, 'Births (marking rate)', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (24, 'B', 7, 'Deaths', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (25, 'B', 15, 'Numbers sold', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (26, 'B', 16, 'Numbers bought', 0);
-- Trading livestock: ids 30 to 39 (no births).
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (30, 'T', 3, 'Livestock sale prices', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (31, 'T', 4, 'Livestock purchase prices', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (32, 'T', 2, 'Husbandry and feed costs', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (33, 'T', 7, 'Deaths', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (34, 'T', 15, 'Numbers sold', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (35, 'T', 16, 'Numbers bought', 0);
-- Other enterprises: ids 40 to 49.
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (40, 'O', 1, 'Income', 0);
INSERT INTO adjusttype2 (num, lorp, type, cname, ldelete) VALUES (41, 'O', 2, 'Costs', 0);
