-- The accounting data set that only the recalculation of totals works on: one
-- mixed farm's books, the year starting 1 July 2025 (year 2; the books began
-- a year earlier). GST is paid quarterly on the cash method.

INSERT INTO general (busname, version, menu, dyearstart, dbooks, nyear, ngst, cmethod, depdate, cexit, liab, ovh,
  num7, num13, num15, num24, num38, num46)
VALUES ('Wattle Creek Pastoral', 8.1, 1, '2025-07-01', '2024-07-01', 2, 3, 'C', NULL, 1, 81, 42, 0, 0, 0, 0, 1, 0);

INSERT INTO gentemp (country, ncd, ncd2, recalc, yearend, cdate, lastdate, csno) VALUES ('AUS', 1, 0, 0, 0, NULL, NULL, 0);

INSERT INTO country (country, cname, gst) VALUES ('AUS', 'Australia', 'GST');
INSERT INTO country (country, cname, gst) VALUES ('NZ', 'New Zealand', 'GST');
INSERT INTO country (country, cname, gst) VALUES ('GB', 'United Kingdom', 'VAT');

INSERT INTO counter (cfilename, nprevno) VALUES ('items', 1100);

INSERT INTO type (ntype, cname, cs) VALUES
 (1, 'Payment', 2), (2, 'Receipt', 1), (3, 'Direct debit', 2), (4, 'Direct credit', 1), (5, 'Pay', 2),
 (6, 'Deposit', 1), (7, 'Sales invoice', 2), (8, 'Purchase invoice', 2), (9, 'Customer payment', 1),
 (10, 'Supplier payment', 2), (11, 'Sales credit note', 2), (12, 'Purchase credit note', 2), (13, 'Journal', 2),
 (14, 'Bank charge', 2), (15, 'Bank interest', 1), (16, 'Stock journal', 2);

INSERT INTO nominal (nglid, cname, norder, nband, npr, clps, active, lused, ldelete, byrtodate, bopenv, bopenvt) VALUES
 (1, 'Capital account', 900, 10, 1, '', 1, 0, 0, 0, 0, 0),
 (2, 'GST', 800, 8, 1, '', 1, 0, 0, 0, 0, 0),
 (10, 'Wool sales', 10, 1, 1, '', 1, 0, 0, 0, 0, 0),
 (11, 'Grain sales', 11, 1, 1, '', 1, 0, 0, 0, 0, 0),
 (12, 'Sheep sales', 12, 1, 1, '', 1, 0, 0, 0, 0, 0),
 (14, 'Share sales', 14, 1, 1, '', 1, 0, 0, 0, 0, 0),
 (20, 'Fertiliser', 20, 2, -1, '', 1, 0, 0, 0, 0, 0),
 (21, 'Fuel and oil', 21, 2, -1, '', 1, 0, 0, 0, 0, 0),
 (22, 'Sheep purchases', 22, 2, -1, '', 1, 0, 0, 0, 0, 0),
 (23, 'Hay purchases', 23, 2, -1, '', 1, 0, 0, 0, 0, 0),
 (24, 'Share purchases', 24, 2, -1, '', 1, 0, 0, 0, 0, 0),
 (30, 'Interest received', 30, 3, 1, '', 1, 0, 0, 0, 0, 0),
 (40, 'Wages', 40, 4, -1, '', 1, 0, 0, 0, 0, 0),
 (41, 'Rates', 41, 4, -1, '', 1, 0, 0, 0, 0, 0),
 (42, 'Workers compensation', 42, 4, -1, '', 1, 0, 0, 0, 0, 0),
 (50, 'Sheep', 50, 5, 1, '', 1, 0, 0, 0, 0, 0),
 (51, 'Hay on hand', 51, 5, 1, 'V', 1, 0, 0, 0, 0, 0),
 (52, 'Co-operative shares', 52, 5, 1, 'S', 1, 0, 0, 0, 0, 0),
 (60, 'Prepayments', 60, 6, -1, '', 1, 0, 0, 0, 1500, 1500),
 (70, 'Plant and machinery', 70, 7, -1, '', 1, 0, 0, 0, 0, 0),
 (80, 'PAYG withholding', 80, 8, -1, '', 1, 0, 0, 0, 800, 800),
 (81, 'Superannuation payable', 81, 8, -1, '', 1, 0, 0, 0, 0, 0),
 (90, 'Bank loan', 90, 9, -1, '', 1, 0, 0, 0, 50000, 50000),
 (100, 'Drawings', 100, 12, -1, '', 1, 0, 0, 0, 0, 0);

INSERT INTO cashflow (nglid, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, mt)
SELECT nglid, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM nominal ORDER BY rid;

INSERT INTO banks (bankid, cname, active, ldelete, bopenbal, rec, pay, bchange, bclosbal, lbudgets) VALUES
 (1, 'Cheque account', 1, 0, 25000, 0, 0, 0, 25000, 1),
 (2, 'Farm management deposit', 1, 0, 10000, 0, 0, 0, 10000, 0);

INSERT INTO cust (ncustid, cname, active, ldelete, ncors, bopenbal, prevonacc, redonacc, bonacct, bowing, reduceopen, bal, lused) VALUES
 (1, 'Cash sales', 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0),
 (2, 'Cash purchases', 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0),
 (3, 'Riverina Wool Brokers', 1, 0, 1, 4000, 5000, 0, 0, 0, 0, 0, 0),
 (4, 'Central Fuels', 1, 0, 2, 1200, 0, 0, 0, 0, 0, 0, 0),
 (5, 'Graincorp Silos', 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0);

-- Transactions: nentryno, type, amount, date, year, month number, bank account,
-- statement, cancellation, cleared by, customer or supplier, closed flag.
INSERT INTO xtion (nentryno, ctype, bentryamt, dentrydate, nyear, nperiod, ngstpd, nbankacc, nstateno, ncancelno, invpaid,
  invchosen, ncustno, lastyear, cchqno, cref) VALUES
 (101, 7, 2200, '2025-06-10', 1, 12, 0, 0, 0, 0, 201, 0, 5, 0, '', 'INV-88'),
 (102, 8, 1100, '2025-05-20', 1, 11, 0, 0, 0, 0, 0, 0, 4, 1, '', 'CF-1201'),
 (103, 2, 3300, '2025-03-01', 1, 9, 3, 1, 9, 0, 0, 0, 3, 0, '', 'Wool'),
 (104, 1, 1100, '2025-07-05', 1, 12, 0, 1, 1, 0, 0, 0, 2, 0, '000411', 'Shire rates'),
 (201, 9, 2200, '2025-07-15', 2, 1, 0, 1, 1, 0, 0, 0, 5, 0, '', 'Graincorp'),
 (202, 2, 11000, '2025-08-20', 2, 2, 0, 1, 1, 0, 0, 0, 3, 0, '', 'Wool sale'),
 (203, 1, 5500, '2025-09-05', 2, 3, 0, 1, 1, 0, 0, 0, 2, 0, '000412', 'Fertiliser'),
 (204, 1, 1650, '2025-10-12', 2, 4, 0, 2, 0, 0, 0, 0, 4, 0, '', 'Diesel'),
 (205, 7, 4400, '2025-11-03', 2, 5, 0, 0, 0, 0, 0, 0, 5, 0, '', 'INV-91'),
 (206, 7, 3300, '2025-12-01', 2, 6, 0, 0, 0, 0, 207, 0, 5, 0, '', 'INV-92'),
 (207, 9, 3300, '2026-01-20', 2, 7, 0, 1, 2, 0, 0, 0, 5, 0, '', 'Graincorp'),
 (208, 8, 2200, '2025-11-15', 2, 5, 0, 0, 0, 0, 209, 0, 4, 0, '', 'CF-1288'),
 (209, 10, 2200, '2026-02-10', 2, 8, 0, 1, 2, 0, 0, 0, 4, 0, '000415', 'Central Fuels'),
 (210, 11, 550, '2026-01-05', 2, 7, 0, 0, 0, 0, 0, 0, 5, 0, '', 'CN-7'),
 (211, 1, 880, '2025-09-20', 2, 3, 0, 1, 0, 5, 0, 0, 2, 0, '000413', 'Cancelled cheque'),
 (212, 15, 330, '2025-10-01', 2, 4, 0, 1, 1, 20005, 0, 0, 0, 0, '', 'Interest'),
 (213, 5, 2490, '2025-10-31', 2, 4, 0, 1, 1, 0, 0, 0, 0, 0, '', 'PAY-0001'),
 (214, 1, 33000, '2025-08-01', 2, 2, 0, 1, 1, 0, 0, 0, 2, 0, '000414', 'Ute'),
 (215, 2, 11000, '2026-03-15', 2, 9, 0, 1, 3, 0, 0, 0, 1, 0, '', 'Tractor sold'),
 (216, 1, 4400, '2025-09-10', 2, 3, 0, 1, 1, 0, 0, 0, 2, 0, '000416', 'Ewes bought'),
 (217, 2, 9900, '2026-02-20', 2, 8, 0, 1, 2, 0, 0, 0, 1, 0, '', 'Ewes sold'),
 (218, 1, 2200, '2025-12-15', 2, 6, 0, 1, 2, 0, 0, 0, 2, 0, '000417', 'Hay'),
 (219, 1, 5000, '2025-11-20', 2, 5, 0, 1, 2, 0, 0, 0, 2, 0, '000418', 'Co-op shares'),
 (220, 2, 3000, '2026-04-10', 2, 10, 0, 1, 0, 0, 0, 0, 1, 0, '', 'Shares sold'),
 (221, 2, 6600, '2026-05-20', 2, 11, 0, 1, 0, 0, 0, 0, 3, 0, '', 'Wool sale'),
 (222, 9, 1000, '2025-08-01', 2, 2, 0, 1, 1, 0, 0, 0, 3, 0, '', 'On account');

-- Lines: id, year, type, transaction, ledger row, date, month number, amount,
-- quantity, GST, description, allocation, asset, subclass.
INSERT INTO items (nitemno, niyear, nitype, fi, xtionno, nglid, norder, didate, niperiod, nigstpd, bamount, biqnt, bgstamt,
  cdescript, calloc, nassrecord, ntrad, cancelled, lupdate, nitemdup, cgsttype, empid) VALUES
 (1001, 1, 7, 0, 101, 11, 0, '2025-06-10', 12, 1, 2000, 0, 200, 'Wheat 10 t', 'CROP', 0, 0, 0, 0, 0, 'S', 0),
 (1002, 1, 8, 0, 102, 21, 0, '2025-05-20', 11, 4, 1000, 0, 100, 'Diesel', 'GEN', 0, 0, 0, 0, 0, 'S', 0),
 (1003, 1, 2, 0, 103, 10, 0, '2025-03-01', 9, 3, 3000, 0, 300, 'Wool 4 bales', 'WOOL', 0, 0, 0, 0, 0, 'S', 0),
 (1004, 1, 1, 0, 104, 41, 0, '2025-07-05', 0, 0, 1000, 0, 100, 'Shire rates', 'GEN', 0, 0, 0, 0, 0, 'S', 0),
 (1010, 2, 2, 0, 202, 10, 0, '2025-08-20', 2, 0, 10000, 0, 1000, 'Wool 12 bales', 'WOOL', 0, 0, 0, 0, 0, 'S', 0),
 (1011, 2, 1, 0, 203, 20, 0, '2025-09-05', 3, 0, 5000, 0, 500, 'Super phosphate', 'CROP', 0, 0, 0, 0, 0, 'S', 0),
 (1012, 2, 1, 0, 204, 21, 0, '2025-10-12', 4, 0, 1500, 0, 150, 'Diesel', 'GEN', 0, 0, 0, 0, 0, 'S', 0),
 (1013, 2, 7, 0, 205, 11, 0, '2025-11-03', 5, 0, 4000, 0, 400, 'Wheat 18 t', 'CROP', 0, 0, 0, 0, 0, 'S', 0),
 (1014, 2, 7, 0, 206, 11, 0, '2025-12-01', 6, 0, 3000, 0, 300, 'Barley 15 t', 'CROP', 0, 0, 0, 0, 0, 'S', 0),
 (1015, 2, 8, 0, 208, 21, 0, '2025-11-15', 5, 0, 2000, 0, 200, 'Diesel', 'GEN', 0, 0, 0, 0, 0, 'S', 0),
 (1016, 2, 11, 0, 210, 11, 0, '2026-01-05', 7, 0, -500, 0, -50, 'Quality claim', 'CROP', 0, 0, 0, 0, 0, 'S', 0),
 (1017, 2, 1, 0, 211, 41, 0, '2025-09-20', 3, 0, 800, 0, 80, 'Cancelled', 'GEN', 0, 0, 0, 0, 0, 'S', 0),
 (1018, 2, 15, 0, 212, 30, 0, '2025-10-01', 4, 0, 330, 0, 0, 'Interest', 'GEN', 0, 0, 0, 0, 0, 'F', 0),
 (1020, 2, 5, 0, 213, 40, 0, '2025-10-31', 4, 0, 3000, 0, 0, 'Gross wages October', 'GEN', 0, 0, 0, 0, 0, 'F', 0),
 (1021, 2, 5, 0, 213, 80, 0, '2025-10-31', 4, 0, -550, 0, 0, 'Tax withheld', 'GEN', 0, 0, 0, 0, 0, 'F', 0),
 (1022, 2, 5, 0, 213, 42, 0, '2025-10-31', 4, 0, 120, 0, 0, 'Workers compensation', 'GEN', 0, 0, 0, 0, 0, 'F', 0),
 (1023, 2, 5, 0, 213, 81, 0, '2025-10-31', 4, 0, 285, 0, 0, 'Superannuation', 'GEN', 0, 0, 0, 0, 0, 'F', 0),
 (1024, 2, 5, 0, 213, 40, 0, '2025-10-31', 4, 0, 40, 0, 0, 'Tool allowance', 'GEN', 0, 0, 0, 0, 0, 'F', 0),
 (1030, 2, 1, 0, 214, 70, 0, '2025-08-01', 2, 0, 30000, 0, 3000, 'Toyota ute', 'GEN', 3, 0, 0, 0, 0, 'S', 0),
 (1031, 2, 2, 0, 215, 70, 0, '2026-03-15', 9, 0, -10000, 0, -1000, 'Old tractor sold', 'GEN', 1, 0, 0, 0, 0, 'S', 0),
 (1032, 2, 1, 0, 216, 22, 0, '2025-09-10', 3, 0, 4000, 100, 400, 'Merino ewes', 'SHEEP', 0, 1, 0, 0, 0, 'S', 0),
 (1033, 2, 2, 0, 217, 12, 0, '2026-02-20', 8, 0, 9000, 150, 900, 'Cull ewes', 'SHEEP', 0, 1, 0, 0, 0, 'S', 0),
 (1034, 2, 1, 0, 218, 23, 0, '2025-12-15', 6, 0, 2000, 40, 200, 'Oaten hay', 'SHEEP', 0, 2, 0, 0, 0, 'S', 0),
 (1035, 2, 1, 0, 219, 24, 0, '2025-11-20', 5, 0, 5000, 1000, 0, 'Co-op shares', 'GEN', 0, 3, 0, 0, 0, 'F', 0),
 (1036, 2, 2, 0, 220, 14, 0, '2026-04-10', 10, 0, 3000, 500, 0, 'Co-op shares sold', 'GEN', 0, 3, 0, 0, 0, 'F', 0),
 (1037, 2, 2, 0, 221, 10, 0, '2026-05-20', 11, 0, 6000, 0, 600, 'Wool 7 bales', 'WOOL', 0, 0, 0, 0, 0, 'S', 0),
 (1040, 2, 17, 0, 0, 100, 0, '2026-03-01', 9, 0, 400, 5, 0, 'Killers for the house', 'SHEEP', 0, 1, 0, 0, 0, 'F', 0),
 (1041, 2, 18, 0, 0, 50, 0, '2026-01-10', 7, 0, -800, -10, 0, 'Ewes to wethers', 'SHEEP', 0, 1, 0, 0, 0, 'F', 0),
 (1042, 2, 18, 0, 0, 50, 0, '2026-01-10', 7, 0, 800, 10, 0, 'Ewes to wethers', 'SHEEP', 0, 4, 0, 0, 0, 'F', 0),
 (1043, 2, 19, 0, 0, 50, 0, '2026-02-01', 8, 0, 0, 3, 0, 'Deaths', 'SHEEP', 0, 1, 0, 0, 0, 'F', 0),
 (1044, 2, 20, 0, 0, 50, 0, '2025-09-30', 3, 0, 0, 60, 0, 'Lambs marked', 'SHEEP', 0, 0, 0, 0, 0, 'F', 0),
 (1045, 2, 18, 0, 0, 50, 0, '2026-04-01', 10, 0, -320, -4, 0, 'Lambs to the neighbour', 'SHEEP', 0, 0, 0, 0, 0, 'F', 0);

INSERT INTO wages (xtion, empid, chqno, net, nbankacc, super, cord) VALUES (213, 7, '', 0, 0, 0, 0);

INSERT INTO trad (ntradno, nglid, cname, bopenn, bopenvm, bopenvt, bclosavem, lused) VALUES
 (1, 50, 'Merino ewes', 400, 40000, 36000, 0, 0),
 (4, 50, 'Merino wethers', 200, 16000, 14000, 0, 0),
 (2, 51, 'Oaten hay', 100, 15000, 15000, 0, 0),
 (3, 52, 'Co-operative shares', 2000, 4000, 4000, 0, 0);

INSERT INTO tradpl (nglid, bbthavem, bbthavet) VALUES (50, 60, 20), (51, 0, 0), (52, 0, 0);

INSERT INTO shares (ntradno, nnom, cname, pnum, svalue, pvalue, ldelete) VALUES (3, 52, 'Co-operative shares', 3000, 500, 2, 0);
INSERT INTO sharessold (ntradno, nsold, vsold, dsold, ldelete) VALUES (3, 500, 6, '2026-04-10', 0);

INSERT INTO assets (nglid, nnom, cname, active, sold, lused, ldelete, dpurdate, bpurvalue, dsaledate, bsalevalue, bplmsold,
  bpltsold, bwdvman, bwdvtax, baccman, bacctax, drevalue, ctypeman, nrateman, ctypetax, nratetax, btdepman, btdeptax) VALUES
 (1, 70, 'Tractor 1998', 1, 0, 1, 0, '2015-07-01', 60000, NULL, 0, 0, 0, 18000, 15000, 42000, 45000, NULL, 'D', 20, 'D', 25, 0, 0),
 (2, 70, 'Shearing shed', 1, 0, 1, 0, '2010-01-01', 80000, NULL, 0, 0, 0, 50000, 48000, 30000, 32000, '2026-04-30', 'S', 2.5, 'S', 4, 0, 0),
 (3, 70, 'Toyota ute', 1, 0, 1, 0, '2025-08-01', 30000, NULL, 0, 0, 0, 30000, 30000, 0, 0, NULL, 'S', 20, 'D', 25, 0, 0),
 (4, 70, 'Boom sprayer', 1, 0, 1, 0, '2025-10-01', 8000, NULL, 0, 0, 0, 8000, 8000, 0, 0, NULL, 'S', 10, 'S', 10, 0, 0);
