-- Demonstration data set: Wattle Creek Farm, a mixed cropping and grazing
-- farm near Yass NSW. Schema 5.093; base year 2026 (plan year from
-- 1 July 2026), plan years 2026 to 2028.
--
-- Ids for the files that follow (20-, 30-, 40- ...). A file that adds rows
-- with ids of a sequence also raises its counter row (nominal, entone, ent,
-- trad, assets) past them.
--
-- Chart rows (nominal.nglid): band b holds ids b*100+1 ... ; rows 1 and 2 fixed.
--   1    Capital account (band 10)        2    GST account (band 8)
--   Sales, band 1:       101 Wheat sales, 102 Canola sales, 103 Sheep sales,
--                        104 Cattle sales, 105 Steer sales, 106 Lamb sales
--                        (each owned by its trading account below),
--                        107 Wool sales, 108 Contract harvesting, 109 Farm-stay income
--   Purchases, band 2:   201 Wheat purchases, 202 Canola purchases, 203 Sheep purchases,
--                        204 Cattle purchases, 205 Steer purchases, 206 Lamb purchases
--                        (owned by the trading accounts), 207 Seed and fertiliser,
--                        208 Chemicals, 209 Animal health, 210 Fodder and supplements,
--                        211 Fuel and oil
--   Misc. revenue, 3:    301 Interest received (general.num5)
--   Overheads, band 4:   401 Wages, 402 Repairs and maintenance, 403 Insurance,
--                        404 Rates, 405 Electricity and phone,
--                        406 Overdraft interest (num3), 407 Farm loan interest (num4)
--   Trading accounts, 5: 501 Wheat (sales 101, purchases 201, enterprise 1),
--                        502 Canola (102, 202, enterprise 2),
--                        503 Merino ewes (103, 203, enterprise 5),
--                        504 Angus cows (104, 204, enterprise 6),
--                        505 Trade steers (105, 205, enterprise 7),
--                        506 Trade lambs (106, 206, enterprise 8)
--   Current assets, 6:   601 Debtors, 602 Replacement costs (num9)
--   Non-current, 7:      701 Land (land row), 702 Plant and machinery,
--                        703 Vehicles, 704 Buildings and structures
--   Current liab., 8:    2 GST account, 801 Creditors
--   Non-current liab., 9: 901 Farm loan
--   Private income, 11:  1101 Off-farm income, 1102 Tax refund (num7)
--   Private exp., 12:    1201 Income tax paid (num6), 1202 Drawings
--
-- Enterprises (entone.entid; type): 1 Wheat C, 2 Canola C, 3 Lucerne P,
--   4 Improved pasture P, 5 Merino ewes B, 6 Angus cows B, 7 Trade steers T,
--   8 Trade lambs T, 9 Contract harvesting O, 10 Farm-stay cottage O.
-- Enterprise-year rows (ent.entid): enterprise e has e in 2026, 10+e in 2027
--   and 20+e in 2028, all marked Used.
-- Paddocks (paddock.paddid) 1 to 8; their use per year is in padd.
-- Scenario 1 "Original" is current (num10); tax brackets 1 to 5 are the
-- partnership scales (num15 = 2).

INSERT INTO general (busname, add1, add2, add3, phone, abn, yrstartdate, firstyear, lastyear, openbal, version, menu,
  num1, num2, num3, num4, num5, num6, num7, num8, num9, num10, num11, num13, num14, num15, num16, num17, num18,
  num21, num37, num38, num46, backupname, defaultpdf)
VALUES ('Wattle Creek Farm', '1120 Wattle Creek Road', 'Yass NSW 2582', 'Australia', '0255501120', '11 222 333 444',
  '2026-07-01', 2026, 2028, 25000, 5.093, 0,
  2, 3, 406, 407, 301, 1201, 1102, 1, 602, 1, 9500, 1500, 3000, 2, 2500, 1, 9,
  2, 19, 0, 0, 'wattle', '');

INSERT INTO gentemp (country, cptype) VALUES ('AUS', 'C');

-- The next id of each sequence.
INSERT INTO counter (cfilename, nprevno) VALUES ('nominal', 1203);
INSERT INTO counter (cfilename, nprevno) VALUES ('entone', 11);
INSERT INTO counter (cfilename, nprevno) VALUES ('ent', 31);
INSERT INTO counter (cfilename, nprevno) VALUES ('trad', 1);
INSERT INTO counter (cfilename, nprevno) VALUES ('assets', 1);

-- Bands: name, sign given to new rows, report level (1 profit and loss,
-- 2 balance sheet, 3 private), short label. Liabilities pay out: a line on
-- a liability row is a repayment, borrowing is entered as a negative line.
-- The GST account keeps +1, since the settlement posts signed amounts there.
INSERT INTO bands (nbandno, cbandname, npr, level1, cbandshrt) VALUES (1, 'Sales', 1, 1, 'Sales');
INSERT INTO bands (nbandno, cbandname, npr, level1, cbandshrt) VALUES (2, 'Purchases', -1, 1, 'Purch');
INSERT INTO bands (nbandno, cbandname, npr, level1, cbandshrt) VALUES (3, 'Miscellaneous revenue', 1, 1, 'MiscR');
INSERT INTO bands (nbandno, cbandname, npr, level1, cbandshrt) VALUES (4, 'Overheads', -1, 1, 'Ovhd');
INSERT INTO bands (nbandno, cbandname, npr, level1, cbandshrt) VALUES (5, 'Trading accounts', 1, 1, 'Trade');
INSERT INTO bands (nbandno, cbandname, npr, level1, cbandshrt) VALUES (6, 'Current assets', -1, 2, 'CurA');
INSERT INTO bands (nbandno, cbandname, npr, level1, cbandshrt) VALUES (7, 'Non-current assets', -1, 2, 'NCA');
INSERT INTO bands (nbandno, cbandname, npr, level1, cbandshrt) VALUES (8, 'Current liabilities', -1, 2, 'CurL');
INSERT INTO bands (nbandno, cbandname, npr, level1, cbandshrt) VALUES (9, 'Non-current liabilities', -1, 2, 'NCL');
INSERT INTO bands (nbandno, cbandname, npr, level1, cbandshrt) VALUES (10, 'Business capital', 1, 2, 'Cap');
INSERT INTO bands (nbandno, cbandname, npr, level1, cbandshrt) VALUES (11, 'Private income', 1, 3, 'PrivI');
INSERT INTO bands (nbandno, cbandname, npr, level1, cbandshrt) VALUES (12, 'Private expenses', -1, 3, 'PrivE');

INSERT INTO type (typeshort, typename) VALUES ('C', 'Crop');
INSERT INTO type (typeshort, typename) VALUES ('P', 'Pasture');
INSERT INTO type (typeshort, typename) VALUES ('B', 'Breeding livestock');
INSERT INTO type (typeshort, typename) VALUES ('T', 'Trading livestock');
INSERT INTO type (typeshort, typename) VALUES ('O', 'Other');

-- The chart, in display order (norder renumbered band after band).
INSERT INTO nominal (nglid, norder, nband, cname, sht, npr, cvatcode, cqnt, nyear, nsc, npc, clps, entid, notav, land) VALUES
  (101, 1, 1, 'Wheat sales', 'WHS', 1, 'S', 'Y', 2026, 501, 501, 'P', 0, 1, 0),
  (102, 2, 1, 'Canola sales', 'CNS', 1, 'S', 'Y', 2026, 502, 502, 'P', 0, 1, 0),
  (103, 3, 1, 'Sheep sales', 'SHS', 1, 'S', 'Y', 2026, 503, 503, 'L', 0, 1, 0),
  (104, 4, 1, 'Cattle sales', 'CTS', 1, 'S', 'Y', 2026, 504, 504, 'L', 0, 1, 0),
  (105, 5, 1, 'Steer sales', 'STS', 1, 'S', 'Y', 2026, 505, 505, 'L', 0, 1, 0),
  (106, 6, 1, 'Lamb sales', 'LMS', 1, 'S', 'Y', 2026, 506, 506, 'L', 0, 1, 0),
  (107, 7, 1, 'Wool sales', 'WOOL', 1, 'S', 'Y', 2026, 0, 0, '', 0, 0, 0),
  (108, 8, 1, 'Contract harvesting', 'CONT', 1, 'S', 'N', 2026, 0, 0, '', 0, 0, 0),
  (109, 9, 1, 'Farm-stay income', 'STAY', 1, 'S', 'N', 2026, 0, 0, '', 0, 0, 0),
  (201, 10, 2, 'Wheat purchases', 'WHP', -1, 'S', 'Y', 2026, 501, 501, 'P', 0, 1, 0),
  (202, 11, 2, 'Canola purchases', 'CNP', -1, 'S', 'Y', 2026, 502, 502, 'P', 0, 1, 0),
  (203, 12, 2, 'Sheep purchases', 'SHP', -1, 'S', 'Y', 2026, 503, 503, 'L', 0, 1, 0),
  (204, 13, 2, 'Cattle purchases', 'CTP', -1, 'S', 'Y', 2026, 504, 504, 'L', 0, 1, 0),
  (205, 14, 2, 'Steer purchases', 'STP', -1, 'S', 'Y', 2026, 505, 505, 'L', 0, 1, 0),
  (206, 15, 2, 'Lamb purchases', 'LMP', -1, 'S', 'Y', 2026, 506, 506, 'L', 0, 1, 0),
  (207, 16, 2, 'Seed and fertiliser', 'SEED', -1, 'S', 'Y', 2026, 0, 0, '', 0, 0, 0),
  (208, 17, 2, 'Chemicals', 'CHEM', -1, 'S', 'Y', 2026, 0, 0, '', 0, 0, 0),
  (209, 18, 2, 'Animal health', 'VET', -1, 'S', 'Y', 2026, 0, 0, '', 0, 0, 0),
  (210, 19, 2, 'Fodder & supplements', 'FEED', -1, 'S', 'Y', 2026, 0, 0, '', 0, 0, 0),
  (211, 20, 2, 'Fuel and oil', 'FUEL', -1, 'S', 'N', 2026, 0, 0, '', 0, 0, 0),
  (301, 21, 3, 'Interest received', 'INTR', 1, 'E', 'N', 2026, 0, 0, '', 0, 0, 0),
  (401, 22, 4, 'Wages', 'WAGE', -1, 'E', 'N', 2026, 0, 0, '', 0, 0, 0),
  (402, 23, 4, 'Repairs and maint.', 'REP', -1, 'S', 'N', 2026, 0, 0, '', 0, 0, 0),
  (403, 24, 4, 'Insurance', 'INS', -1, 'S', 'N', 2026, 0, 0, '', 0, 0, 0),
  (404, 25, 4, 'Rates', 'RATE', -1, 'E', 'N', 2026, 0, 0, '', 0, 0, 0),
  (405, 26, 4, 'Electricity & phone', 'ELEC', -1, 'S', 'N', 2026, 0, 0, '', 0, 0, 0),
  (406, 27, 4, 'Overdraft interest', 'ODI', -1, 'E', 'N', 2026, 0, 0, '', 0, 0, 0),
  (407, 28, 4, 'Farm loan interest', 'LOANI', -1, 'E', 'N', 2026, 0, 0, '', 0, 0, 0),
  (501, 29, 5, 'Wheat', 'WHEAT', 1, 'E', 'Y', 2026, 101, 201, 'P', 1, 0, 0),
  (502, 30, 5, 'Canola', 'CANOLA', 1, 'E', 'Y', 2026, 102, 202, 'P', 2, 0, 0),
  (503, 31, 5, 'Merino ewes', 'EWES', 1, 'E', 'Y', 2026, 103, 203, 'L', 5, 0, 0),
  (504, 32, 5, 'Angus cows', 'COWS', 1, 'E', 'Y', 2026, 104, 204, 'L', 6, 0, 0),
  (505, 33, 5, 'Trade steers', 'STEER', 1, 'E', 'Y', 2026, 105, 205, 'L', 7, 0, 0),
  (506, 34, 5, 'Trade lambs', 'LAMB', 1, 'E', 'Y', 2026, 106, 206, 'L', 8, 0, 0),
  (601, 35, 6, 'Debtors', 'DEBT', -1, 'E', 'N', 2026, 0, 0, '', 0, 0, 0),
  (602, 36, 6, 'Replacement costs', 'REPL', -1, 'E', 'N', 2026, 0, 0, '', 0, 0, 0),
  (701, 37, 7, 'Land', 'LAND', -1, 'E', 'N', 2026, 0, 0, '', 0, 0, 1),
  (702, 38, 7, 'Plant and machinery', 'PLANT', -1, 'S', 'N', 2026, 0, 0, '', 0, 0, 0),
  (703, 39, 7, 'Vehicles', 'VEH', -1, 'S', 'N', 2026, 0, 0, '', 0, 0, 0),
  (704, 40, 7, 'Buildings', 'BLDG', -1, 'S', 'N', 2026, 0, 0, '', 0, 0, 0),
  (2, 41, 8, 'GST account', 'GST', 1, 'E', 'N', 2026, 0, 0, '', 0, 0, 0),
  (801, 42, 8, 'Creditors', 'CRED', -1, 'E', 'N', 2026, 0, 0, '', 0, 0, 0),
  (901, 43, 9, 'Farm loan', 'LOAN', -1, 'E', 'N', 2026, 0, 0, '', 0, 0, 0),
  (1, 44, 10, 'Capital account', 'CAP', 1, 'E', 'N', 2026, 0, 0, '', 0, 0, 0),
  (1101, 45, 11, 'Off-farm income', 'OFFF', 1, 'E', 'N', 2026, 0, 0, '', 0, 0, 0),
  (1102, 46, 11, 'Tax refund', 'TAXR', 1, 'E', 'N', 2026, 0, 0, '', 0, 0, 0),
  (1201, 47, 12, 'Income tax paid', 'TAXP', -1, 'E', 'N', 2026, 0, 0, '', 0, 0, 0),
  (1202, 48, 12, 'Drawings', 'DRAW', -1, 'E', 'N', 2026, 0, 0, '', 0, 0, 0);

-- Enterprises: crop and livestock enterprises are linked to their trading
-- accounts; the ewes' wool is their other income.
INSERT INTO entone (entid, cname, lorp, lorpname, nglid, otherincome, baseyear) VALUES
  (1, 'Wheat', 'C', 'Crop', 501, 0, 2026),
  (2, 'Canola', 'C', 'Crop', 502, 0, 2026),
  (3, 'Lucerne', 'P', 'Pasture', 0, 0, 2026),
  (4, 'Improved pasture', 'P', 'Pasture', 0, 0, 2026),
  (5, 'Merino ewes', 'B', 'Breeding livestock', 503, 107, 2026),
  (6, 'Angus cows', 'B', 'Breeding livestock', 504, 0, 2026),
  (7, 'Trade steers', 'T', 'Trading livestock', 505, 0, 2026),
  (8, 'Trade lambs', 'T', 'Trading livestock', 506, 0, 2026),
  (9, 'Contract harvesting', 'O', 'Other', 0, 0, 2026),
  (10, 'Farm-stay cottage', 'O', 'Other', 0, 0, 2026);

-- Enterprise-year rows: average head and DSE per head for livestock; the
-- base-year sale price per tonne and yield per hectare for the crops.
INSERT INTO ent (entid, entone, nyear, cname, lorp, lorpname, nglid, lused, num, dse, avev, yield, baseyear)
SELECT e.entid + 10 * (y.nyear - 2026), e.entid, y.nyear, e.cname, e.lorp, e.lorpname, e.nglid, 1,
  CASE e.entid WHEN 5 THEN 2000 WHEN 6 THEN 150 WHEN 7 THEN 300 WHEN 8 THEN 1000 ELSE 0 END,
  CASE e.entid WHEN 5 THEN 1.5 WHEN 6 THEN 10 WHEN 7 THEN 7 WHEN 8 THEN 0.8 ELSE 0 END,
  CASE WHEN y.nyear = 2026 AND e.entid = 1 THEN 340 WHEN y.nyear = 2026 AND e.entid = 2 THEN 620 ELSE 0 END,
  CASE WHEN y.nyear = 2026 AND e.entid = 1 THEN 3.2 WHEN y.nyear = 2026 AND e.entid = 2 THEN 1.6 ELSE 0 END,
  2026
FROM entone e, (SELECT 2026 AS nyear UNION ALL SELECT 2027 UNION ALL SELECT 2028) y
ORDER BY y.nyear, e.entid;

-- Paddocks (areas in hectares).
INSERT INTO paddock (paddid, cname, size, usable, soil, notes, lused, dserating) VALUES
  (1, 'River flat', 120, 115, 'Alluvial loam', 'Best cropping country; floods in wet winters.', 1, 12),
  (2, 'Top hill', 200, 190, 'Red earth', '', 1, 9),
  (3, 'Back creek', 150, 140, 'Sandy loam', 'Creek frontage fenced off.', 1, 10),
  (4, 'Windmill', 180, 175, 'Red earth', '', 1, 9),
  (5, 'Ridge', 250, 230, 'Granite, shallow', 'Timbered ridge, grazing only.', 1, 6),
  (6, 'Woolshed', 90, 85, 'Clay loam', 'Holding paddock by the yards.', 1, 10),
  (7, 'Lucerne flat', 60, 60, 'Alluvial loam', 'Irrigated from the creek licence.', 1, 15),
  (8, 'Stony rise', 300, 260, 'Stony red earth', '', 1, 7);

-- Paddock use: wheat and canola rotate over paddocks 1, 2 and 4; lucerne
-- stays on 7; the rest is improved pasture. entid is the enterprise-year.
INSERT INTO padd (paddid, nyear, entid, lorp, cname) VALUES
  (1, 2026, 1, 'C', 'River flat'),
  (2, 2026, 2, 'C', 'Top hill'),
  (3, 2026, 4, 'P', 'Back creek'),
  (4, 2026, 1, 'C', 'Windmill'),
  (5, 2026, 4, 'P', 'Ridge'),
  (6, 2026, 4, 'P', 'Woolshed'),
  (7, 2026, 3, 'P', 'Lucerne flat'),
  (8, 2026, 4, 'P', 'Stony rise'),
  (1, 2027, 12, 'C', 'River flat'),
  (2, 2027, 11, 'C', 'Top hill'),
  (3, 2027, 14, 'P', 'Back creek'),
  (4, 2027, 11, 'C', 'Windmill'),
  (5, 2027, 14, 'P', 'Ridge'),
  (6, 2027, 14, 'P', 'Woolshed'),
  (7, 2027, 13, 'P', 'Lucerne flat'),
  (8, 2027, 14, 'P', 'Stony rise'),
  (1, 2028, 21, 'C', 'River flat'),
  (2, 2028, 21, 'C', 'Top hill'),
  (3, 2028, 24, 'P', 'Back creek'),
  (4, 2028, 22, 'C', 'Windmill'),
  (5, 2028, 24, 'P', 'Ridge'),
  (6, 2028, 24, 'P', 'Woolshed'),
  (7, 2028, 23, 'P', 'Lucerne flat'),
  (8, 2028, 24, 'P', 'Stony rise');

-- Enterprise sizes per plan year (hectares; entid is the enterprise), equal
-- to the paddock areas allocated above.
INSERT INTO entsize (num, nyear, entid, entname, nsize, ldelete, lorpname) VALUES
  (1, 2026, 1, 'Wheat', 290, 0, 'Crop'),
  (2, 2026, 2, 'Canola', 190, 0, 'Crop'),
  (3, 2026, 3, 'Lucerne', 60, 0, 'Pasture'),
  (4, 2026, 4, 'Improved pasture', 715, 0, 'Pasture'),
  (5, 2027, 1, 'Wheat', 365, 0, 'Crop'),
  (6, 2027, 2, 'Canola', 115, 0, 'Crop'),
  (7, 2027, 3, 'Lucerne', 60, 0, 'Pasture'),
  (8, 2027, 4, 'Improved pasture', 715, 0, 'Pasture'),
  (9, 2028, 1, 'Wheat', 305, 0, 'Crop'),
  (10, 2028, 2, 'Canola', 175, 0, 'Crop'),
  (11, 2028, 3, 'Lucerne', 60, 0, 'Pasture'),
  (12, 2028, 4, 'Improved pasture', 715, 0, 'Pasture');

-- Partnership tax brackets: floor (first taxed unit), ceiling, tax at the
-- floor and marginal rate; bracket 5 has no ceiling.
INSERT INTO taxscales (num, scalea, scaleb, scalec, scaled) VALUES
  (1, 0, 18200, 0, 0),
  (2, 18201, 45000, 0, 16),
  (3, 45001, 135000, 4288, 30),
  (4, 135001, 190000, 31288, 37),
  (5, 190001, 0, 51638, 45);

INSERT INTO scenario (scenid, scenname, scendesc, ldelete) VALUES (1, 'Original', 'The plan as entered, without adjustments.', 0);

-- Product types of the value list (row 2 is "Animals").
INSERT INTO prodtype (num, cname, ldelete, lused) VALUES (1, 'Crops and pastures', 0, 1);
INSERT INTO prodtype (num, cname, ldelete, lused) VALUES (2, 'Animals', 0, 1);
INSERT INTO prodtype (num, cname, ldelete, lused) VALUES (3, 'Other', 0, 1);

-- The rows the upgrade chain writes, so that this set equals one upgraded
-- from 5.001: crop-name positions 1 to 20 (unused) and the risk scenarios 1 to 1000.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20)
INSERT INTO croppnames (num, cnameqor, num1, cnameimport, num2, ldelete) SELECT i, '', 0, '', 0, 1 FROM n ORDER BY i;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1000)
INSERT INTO scenariorisk (num) SELECT i FROM n ORDER BY i;
