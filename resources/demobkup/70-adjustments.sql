-- A second scenario (id 4) beside "Original" (which has no percentages): better
-- prices and yields after a dry base year, and dearer labour and insurance.
-- Keys: later year p (1 = 2027, 2 = 2028) x 10,000,000 + enterprise x 1000 +
-- adjustment type, or + 9,000,000 + chart row on an overhead default row.
INSERT INTO scenario (scenid, scenname, scendesc, ldelete) VALUES
  (4, 'Recovery seasons', 'Prices and yields recover after the dry base year; wages and insurance rise.', 0);
INSERT INTO counter (cfilename, nprevno) VALUES ('scenario', 5);

INSERT INTO adjustyear (num, entone, nyear, nchange, cname, lorp, ldelete, type, entname, nglid, scenid, typenum, factor) VALUES
  (10001001, 1, 2027, 5, 'Crop sale price', 'C', 0, 1, 'Wheat', 0, 4, 1, 0),
  (20001001, 1, 2028, 8, 'Crop sale price', 'C', 0, 1, 'Wheat', 0, 4, 1, 0),
  (10001002, 1, 2027, 10, 'Crop yield', 'C', 0, 5, 'Wheat', 0, 4, 3, 10),
  (20001002, 1, 2028, 10.1, 'Crop yield', 'C', 0, 5, 'Wheat', 0, 4, 3, 10),
  (10001003, 1, 2027, 4, 'Crop growing costs', 'C', 0, 2, 'Wheat', 0, 4, 1, 4),
  (20001003, 1, 2028, 4, 'Crop growing costs', 'C', 0, 2, 'Wheat', 0, 4, 1, 4),
  (10002001, 2, 2027, 3, 'Crop sale price', 'C', 0, 1, 'Canola', 0, 4, 1, 0),
  (20002001, 2, 2028, 6, 'Crop sale price', 'C', 0, 1, 'Canola', 0, 4, 1, 0),
  (10002002, 2, 2027, 8, 'Crop yield', 'C', 0, 5, 'Canola', 0, 4, 1, 8),
  (20002002, 2, 2028, 8, 'Crop yield', 'C', 0, 5, 'Canola', 0, 4, 1, 8),
  (10005020, 5, 2027, 4, 'Livestock sale prices', 'B', 0, 3, 'Merino ewes', 0, 4, 1, 0),
  (20005020, 5, 2028, 6, 'Livestock sale prices', 'B', 0, 3, 'Merino ewes', 0, 4, 1, 0),
  (10005023, 5, 2027, 5, 'Births (marking rate)', 'B', 0, 6, 'Merino ewes', 0, 4, 1, 5),
  (20005023, 5, 2028, 5, 'Births (marking rate)', 'B', 0, 6, 'Merino ewes', 0, 4, 1, 5),
  (10005025, 5, 2027, 10, 'Numbers sold', 'B', 0, 15, 'Merino ewes', 0, 4, 1, 0),
  (20005025, 5, 2028, 12, 'Numbers sold', 'B', 0, 15, 'Merino ewes', 0, 4, 1, 0),
  (10006020, 6, 2027, 6, 'Livestock sale prices', 'B', 0, 3, 'Angus cows', 0, 4, 1, 6),
  (20006020, 6, 2028, 6, 'Livestock sale prices', 'B', 0, 3, 'Angus cows', 0, 4, 1, 6),
  (10007030, 7, 2027, 3, 'Livestock sale prices', 'T', 0, 3, 'Trade steers', 0, 4, 1, 0),
  (20007030, 7, 2028, 5, 'Livestock sale prices', 'T', 0, 3, 'Trade steers', 0, 4, 1, 0),
  (10007031, 7, 2027, 4, 'Livestock purchase prices', 'T', 0, 4, 'Trade steers', 0, 4, 1, 4),
  (20007031, 7, 2028, 4, 'Livestock purchase prices', 'T', 0, 4, 'Trade steers', 0, 4, 1, 4),
  (10007035, 7, 2027, 10, 'Numbers bought', 'T', 0, 16, 'Trade steers', 0, 4, 1, 10),
  (20007035, 7, 2028, 10, 'Numbers bought', 'T', 0, 16, 'Trade steers', 0, 4, 1, 10),
  (19000401, 0, 2027, 3, 'Wages', 'D', 0, 90, 'Overheads', 401, 4, 2, 3),
  (29000401, 0, 2028, 0.09, 'Wages', 'D', 0, 90, 'Overheads', 401, 4, 2, 3),
  (19000403, 0, 2027, 5, 'Insurance', 'D', 0, 90, 'Overheads', 403, 4, 1, 5),
  (29000403, 0, 2028, 5, 'Insurance', 'D', 0, 90, 'Overheads', 403, 4, 1, 5);
