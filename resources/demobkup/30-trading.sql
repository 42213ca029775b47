-- Demonstration trading accounts of Wattle Creek Farm (ids as in 00-records.sql):
-- the produce accounts Wheat (501) and Canola (502), the breeding accounts
-- Merino ewes (503) and Angus cows (504), and the trading accounts Trade
-- steers (505) and Trade lambs (506), over the plan years 2026 to 2028.
--
-- Subclass ids (trad.ntradno): 1 Wheat, 2 Canola; 3 Ewes, 4 Rams, 5 Ewe lambs,
-- 11 Wether lambs (503); 6 Cows, 7 Bulls, 8 Calves (504); 9 Steers (505);
-- 10 Lambs (506). Keys: subclass-year q x 10000 + subclass, account-year
-- q x 10000 + account, q = 1 for 2026.
--
-- The year: the crops are harvested, sold in two lots, part kept as seed and
-- 40 t of wheat fed to the trade lambs; the ewes' lambs are split into ewe
-- lambs (kept to join the flock a year on, the rest sold) and wether lambs
-- (moved to the trade lambs); the cows' calves go to the trade steers, to the
-- herd as heifers, or are sold; the trade steers and lambs are bought in and
-- sold.

-- Base-year subclasses: opening number, management and taxation values as
-- entered on the opening trading accounts screen (each value the number at
-- the base year's average closing value of its basis), and those averages
-- per head or tonne.
INSERT INTO trad (ntradno, nglid, nyear, yrno, cname, clps, nsc, npc, entid, lused, bopenn, bopenvm, bopenvt, bclosavem, bclosavet) VALUES
  (1, 501, 2026, 10001, 'Wheat', 'P', 101, 201, 1, 1, 40, 12000, 8800, 300, 220),
  (2, 502, 2026, 10002, 'Canola', 'P', 102, 202, 2, 1, 0, 0, 0, 580, 400),
  (3, 503, 2026, 10003, 'Ewes', 'L', 103, 203, 5, 1, 1900, 228000, 76000, 120, 40),
  (4, 503, 2026, 10004, 'Rams', 'L', 103, 203, 5, 0, 40, 24000, 8000, 600, 200),
  (5, 503, 2026, 10005, 'Ewe lambs', 'L', 103, 203, 5, 0, 420, 37800, 12600, 90, 30),
  (11, 503, 2026, 10011, 'Wether lambs', 'L', 103, 203, 5, 0, 0, 0, 0, 100, 30),
  (6, 504, 2026, 10006, 'Cows', 'L', 104, 204, 6, 1, 140, 196000, 70000, 1400, 500),
  (7, 504, 2026, 10007, 'Bulls', 'L', 104, 204, 6, 0, 5, 20000, 7500, 4000, 1500),
  (8, 504, 2026, 10008, 'Calves', 'L', 104, 204, 6, 0, 0, 0, 0, 600, 200),
  (9, 505, 2026, 10009, 'Steers', 'L', 105, 205, 7, 1, 150, 135000, 105000, 900, 700),
  (10, 506, 2026, 10010, 'Lambs', 'L', 106, 206, 8, 1, 500, 50000, 40000, 100, 80);
UPDATE counter SET nprevno = 12 WHERE cfilename = 'trad';

-- Own averages of later years typed on the closing-values screen; the other
-- later years take the year before's at the recalculation.
INSERT INTO trad (ntradno, nglid, nyear, yrno, cname, clps, nsc, npc, entid, bclosavem, bclosavet) VALUES
  (9, 505, 2027, 20009, 'Steers', 'L', 105, 205, 7, 950, 700),
  (3, 503, 2028, 30003, 'Ewes', 'L', 103, 203, 5, 125, 40);

-- Account-years: births (lambs, calves) or harvest (tonnes) of each year with
-- their average values, as entered on the closing-values screen.
INSERT INTO tradpl (nglid, nyear, nglidno, entid, clps, nsc, npc, bbthn, bbthavem, bbthavet) VALUES
  (501, 2026, 10501, 1, 'P', 101, 201, 928.0, 340, 220),
  (502, 2026, 10502, 2, 'P', 102, 202, 304.0, 620, 400),
  (503, 2026, 10503, 5, 'L', 103, 203, 1700, 60, 20),
  (504, 2026, 10504, 6, 'L', 104, 204, 120, 500, 150),
  (505, 2026, 10505, 7, 'L', 105, 205, 0, 0, 0),
  (506, 2026, 10506, 8, 'L', 106, 206, 0, 0, 0),
  (501, 2027, 20501, 1, 'P', 101, 201, 1058.5, 355, 220),
  (502, 2027, 20502, 2, 'P', 102, 202, 161.0, 650, 400),
  (503, 2027, 20503, 5, 'L', 103, 203, 1650, 60, 20),
  (504, 2027, 20504, 6, 'L', 104, 204, 118, 500, 150),
  (505, 2027, 20505, 7, 'L', 105, 205, 0, 0, 0),
  (506, 2027, 20506, 8, 'L', 106, 206, 0, 0, 0),
  (501, 2028, 30501, 1, 'P', 101, 201, 1037.0, 330, 220),
  (502, 2028, 30502, 2, 'P', 102, 202, 297.5, 600, 400),
  (503, 2028, 30503, 5, 'L', 103, 203, 1750, 60, 20),
  (504, 2028, 30504, 6, 'L', 104, 204, 125, 500, 150),
  (505, 2028, 30505, 7, 'L', 105, 205, 0, 0, 0),
  (506, 2028, 30506, 8, 'L', 106, 206, 0, 0, 0);

-- Movements: sales and purchases on the accounts' rows (cash lines of their
-- month), deaths or wastage (-1), rations or seed used (-2, valued on the
-- charged row), and wheat fed out to the trade lambs (-3; the month field
-- holds the receiving enterprise-year). Crop quantities are tonnes per
-- hectare, multiplied by the hectares of the year (nsize).
INSERT INTO ltradmov (num, nglid, descp, npr, ntradno, qnt, avev, amt, mth, entid, trad, nyear, lorp, yrno, ratid, nsize) VALUES
  (1, 101, 'Wheat', 1, 1, 2.2, 340, 216920.0, 7, 1, 501, 2026, 'C', 10001, 0, 290),
  (2, 101, 'Wheat', 1, 1, 0.6, 350, 60900.0, 10, 1, 501, 2026, 'C', 10001, 0, 290),
  (3, -2, 'Seed and fertiliser', -1, 1, 0.08, 340, 7888.0, 11, 1, 501, 2026, 'C', 10001, 207, 290),
  (4, -1, 'Wheat', 0, 1, 0.04, 0, 0, 6, 1, 501, 2026, 'C', 10001, 0, 290),
  (5, -3, 'Wheat', -1, 1, 40, 0, 13600, 8, 1, 506, 2026, 'C', 10001, 0, 290),
  (6, 102, 'Canola', 1, 2, 1.5, 620, 176700.0, 6, 2, 502, 2026, 'C', 10002, 0, 190),
  (7, -2, 'Seed and fertiliser', -1, 2, 0.004, 620, 471.2, 10, 2, 502, 2026, 'C', 10002, 207, 190),
  (8, -1, 'Canola', 0, 2, 0.02, 0, 0, 6, 2, 502, 2026, 'C', 10002, 0, 190),
  (9, 103, 'Ewes', 1, 3, 380, 150, 57000, 6, 5, 503, 2026, 'B', 10003, 0, 1),
  (10, -1, 'Ewes', 0, 3, 60, 0, 0, 3, 5, 503, 2026, 'B', 10003, 0, 1),
  (11, -2, 'Drawings', -1, 3, 10, 120, 1200, 1, 5, 503, 2026, 'B', 10003, 1202, 1),
  (12, 103, 'Ewe lambs', 1, 5, 400, 130, 52000, 5, 5, 503, 2026, 'B', 10005, 0, 1),
  (13, -1, 'Ewe lambs', 0, 5, 40, 0, 0, 8, 5, 503, 2026, 'B', 10005, 0, 1),
  (14, 103, 'Wether lambs', 1, 11, 40, 120, 4800, 4, 5, 503, 2026, 'B', 10011, 0, 1),
  (15, -1, 'Wether lambs', 0, 11, 10, 0, 0, 4, 5, 503, 2026, 'B', 10011, 0, 1),
  (16, 203, 'Rams', -1, 4, 8, 1500, 12000, 2, 5, 503, 2026, 'B', 10004, 0, 1),
  (17, 103, 'Rams', 1, 4, 6, 300, 1800, 5, 5, 503, 2026, 'B', 10004, 0, 1),
  (18, -1, 'Rams', 0, 4, 2, 0, 0, 9, 5, 503, 2026, 'B', 10004, 0, 1),
  (19, 104, 'Calves', 1, 8, 30, 700, 21000, 9, 6, 504, 2026, 'B', 10008, 0, 1),
  (20, -1, 'Calves', 0, 8, 5, 0, 0, 10, 6, 504, 2026, 'B', 10008, 0, 1),
  (21, 104, 'Cows', 1, 6, 25, 1300, 32500, 7, 6, 504, 2026, 'B', 10006, 0, 1),
  (22, -1, 'Cows', 0, 6, 2, 0, 0, 12, 6, 504, 2026, 'B', 10006, 0, 1),
  (23, 204, 'Bulls', -1, 7, 1, 6000, 6000, 3, 6, 504, 2026, 'B', 10007, 0, 1),
  (24, 104, 'Bulls', 1, 7, 1, 2500, 2500, 3, 6, 504, 2026, 'B', 10007, 0, 1),
  (25, 205, 'Steers', -1, 9, 200, 850, 170000, 4, 7, 505, 2026, 'T', 10009, 0, 1),
  (26, 105, 'Steers', 1, 9, 257, 1450, 372650, 10, 7, 505, 2026, 'T', 10009, 0, 1),
  (27, -1, 'Steers', 0, 9, 3, 0, 0, 8, 7, 505, 2026, 'T', 10009, 0, 1),
  (28, 206, 'Lambs', -1, 10, 400, 120, 48000, 2, 8, 506, 2026, 'T', 10010, 0, 1),
  (29, 106, 'Lambs', 1, 10, 1180, 165, 194700, 5, 8, 506, 2026, 'T', 10010, 0, 1),
  (30, -1, 'Lambs', 0, 10, 20, 0, 0, 7, 8, 506, 2026, 'T', 10010, 0, 1),
  (31, 101, 'Wheat', 1, 1, 2.2, 355, 285065.0, 7, 11, 501, 2027, 'C', 20001, 0, 365),
  (32, 101, 'Wheat', 1, 1, 0.6, 365, 79935.0, 10, 11, 501, 2027, 'C', 20001, 0, 365),
  (33, -2, 'Seed and fertiliser', -1, 1, 0.08, 355, 10366.0, 11, 11, 501, 2027, 'C', 20001, 207, 365),
  (34, -1, 'Wheat', 0, 1, 0.04, 0, 0, 6, 11, 501, 2027, 'C', 20001, 0, 365),
  (35, -3, 'Wheat', -1, 1, 40, 0, 14200, 18, 11, 506, 2027, 'C', 20001, 0, 365),
  (36, 102, 'Canola', 1, 2, 1.3, 650, 97175.0, 6, 12, 502, 2027, 'C', 20002, 0, 115),
  (37, -2, 'Seed and fertiliser', -1, 2, 0.004, 650, 299.0, 10, 12, 502, 2027, 'C', 20002, 207, 115),
  (38, -1, 'Canola', 0, 2, 0.02, 0, 0, 6, 12, 502, 2027, 'C', 20002, 0, 115),
  (39, 103, 'Ewes', 1, 3, 380, 155, 58900, 6, 15, 503, 2027, 'B', 20003, 0, 1),
  (40, -1, 'Ewes', 0, 3, 60, 0, 0, 3, 15, 503, 2027, 'B', 20003, 0, 1),
  (41, -2, 'Drawings', -1, 3, 10, 120, 1200, 1, 15, 503, 2027, 'B', 20003, 1202, 1),
  (42, 103, 'Ewe lambs', 1, 5, 400, 130, 52000, 5, 15, 503, 2027, 'B', 20005, 0, 1),
  (43, -1, 'Ewe lambs', 0, 5, 15, 0, 0, 8, 15, 503, 2027, 'B', 20005, 0, 1),
  (44, 103, 'Wether lambs', 1, 11, 15, 120, 1800, 4, 15, 503, 2027, 'B', 20011, 0, 1),
  (45, -1, 'Wether lambs', 0, 11, 10, 0, 0, 4, 15, 503, 2027, 'B', 20011, 0, 1),
  (46, 203, 'Rams', -1, 4, 8, 1500, 12000, 2, 15, 503, 2027, 'B', 20004, 0, 1),
  (47, 103, 'Rams', 1, 4, 6, 300, 1800, 5, 15, 503, 2027, 'B', 20004, 0, 1),
  (48, -1, 'Rams', 0, 4, 2, 0, 0, 9, 15, 503, 2027, 'B', 20004, 0, 1),
  (49, 104, 'Calves', 1, 8, 30, 700, 21000, 9, 16, 504, 2027, 'B', 20008, 0, 1),
  (50, -1, 'Calves', 0, 8, 3, 0, 0, 10, 16, 504, 2027, 'B', 20008, 0, 1),
  (51, 104, 'Cows', 1, 6, 25, 1350, 33750, 7, 16, 504, 2027, 'B', 20006, 0, 1),
  (52, -1, 'Cows', 0, 6, 2, 0, 0, 12, 16, 504, 2027, 'B', 20006, 0, 1),
  (53, 204, 'Bulls', -1, 7, 1, 6000, 6000, 3, 16, 504, 2027, 'B', 20007, 0, 1),
  (54, 104, 'Bulls', 1, 7, 1, 2500, 2500, 3, 16, 504, 2027, 'B', 20007, 0, 1),
  (55, 205, 'Steers', -1, 9, 200, 880, 176000, 4, 17, 505, 2027, 'T', 20009, 0, 1),
  (56, 105, 'Steers', 1, 9, 257, 1480, 380360, 10, 17, 505, 2027, 'T', 20009, 0, 1),
  (57, -1, 'Steers', 0, 9, 3, 0, 0, 8, 17, 505, 2027, 'T', 20009, 0, 1),
  (58, 206, 'Lambs', -1, 10, 400, 125, 50000, 2, 18, 506, 2027, 'T', 20010, 0, 1),
  (59, 106, 'Lambs', 1, 10, 1180, 170, 200600, 5, 18, 506, 2027, 'T', 20010, 0, 1),
  (60, -1, 'Lambs', 0, 10, 20, 0, 0, 7, 18, 506, 2027, 'T', 20010, 0, 1),
  (61, 101, 'Wheat', 1, 1, 2.2, 330, 221430.0, 7, 21, 501, 2028, 'C', 30001, 0, 305),
  (62, 101, 'Wheat', 1, 1, 0.6, 340, 62220.0, 10, 21, 501, 2028, 'C', 30001, 0, 305),
  (63, -2, 'Seed and fertiliser', -1, 1, 0.08, 330, 8052.0, 11, 21, 501, 2028, 'C', 30001, 207, 305),
  (64, -1, 'Wheat', 0, 1, 0.04, 0, 0, 6, 21, 501, 2028, 'C', 30001, 0, 305),
  (65, -3, 'Wheat', -1, 1, 40, 0, 13200, 28, 21, 506, 2028, 'C', 30001, 0, 305),
  (66, 102, 'Canola', 1, 2, 1.6, 600, 168000.0, 6, 22, 502, 2028, 'C', 30002, 0, 175),
  (67, -2, 'Seed and fertiliser', -1, 2, 0.004, 600, 420.0, 10, 22, 502, 2028, 'C', 30002, 207, 175),
  (68, -1, 'Canola', 0, 2, 0.02, 0, 0, 6, 22, 502, 2028, 'C', 30002, 0, 175),
  (69, 103, 'Ewes', 1, 3, 380, 160, 60800, 6, 25, 503, 2028, 'B', 30003, 0, 1),
  (70, -1, 'Ewes', 0, 3, 60, 0, 0, 3, 25, 503, 2028, 'B', 30003, 0, 1),
  (71, -2, 'Drawings', -1, 3, 10, 120, 1200, 1, 25, 503, 2028, 'B', 30003, 1202, 1),
  (72, 103, 'Ewe lambs', 1, 5, 400, 130, 52000, 5, 25, 503, 2028, 'B', 30005, 0, 1),
  (73, -1, 'Ewe lambs', 0, 5, 65, 0, 0, 8, 25, 503, 2028, 'B', 30005, 0, 1),
  (74, 103, 'Wether lambs', 1, 11, 65, 120, 7800, 4, 25, 503, 2028, 'B', 30011, 0, 1),
  (75, -1, 'Wether lambs', 0, 11, 10, 0, 0, 4, 25, 503, 2028, 'B', 30011, 0, 1),
  (76, 203, 'Rams', -1, 4, 8, 1500, 12000, 2, 25, 503, 2028, 'B', 30004, 0, 1),
  (77, 103, 'Rams', 1, 4, 6, 300, 1800, 5, 25, 503, 2028, 'B', 30004, 0, 1),
  (78, -1, 'Rams', 0, 4, 2, 0, 0, 9, 25, 503, 2028, 'B', 30004, 0, 1),
  (79, 104, 'Calves', 1, 8, 30, 700, 21000, 9, 26, 504, 2028, 'B', 30008, 0, 1),
  (80, -1, 'Calves', 0, 8, 10, 0, 0, 10, 26, 504, 2028, 'B', 30008, 0, 1),
  (81, 104, 'Cows', 1, 6, 25, 1380, 34500, 7, 26, 504, 2028, 'B', 30006, 0, 1),
  (82, -1, 'Cows', 0, 6, 2, 0, 0, 12, 26, 504, 2028, 'B', 30006, 0, 1),
  (83, 204, 'Bulls', -1, 7, 1, 6000, 6000, 3, 26, 504, 2028, 'B', 30007, 0, 1),
  (84, 104, 'Bulls', 1, 7, 1, 2500, 2500, 3, 26, 504, 2028, 'B', 30007, 0, 1),
  (85, 205, 'Steers', -1, 9, 200, 900, 180000, 4, 27, 505, 2028, 'T', 30009, 0, 1),
  (86, 105, 'Steers', 1, 9, 257, 1500, 385500, 10, 27, 505, 2028, 'T', 30009, 0, 1),
  (87, -1, 'Steers', 0, 9, 3, 0, 0, 8, 27, 505, 2028, 'T', 30009, 0, 1),
  (88, 206, 'Lambs', -1, 10, 400, 118, 47200, 2, 28, 506, 2028, 'T', 30010, 0, 1),
  (89, 106, 'Lambs', 1, 10, 1180, 160, 188800, 5, 28, 506, 2028, 'T', 30010, 0, 1),
  (90, -1, 'Lambs', 0, 10, 20, 0, 0, 7, 28, 506, 2028, 'T', 30010, 0, 1);

-- Transfers: births and harvest allocated from the pool (source -1), moves
-- inside an account, and moves between the breeding and trading accounts.
INSERT INTO transfers (num, within, tradfrom, tradto, subfrom, subto, qnt, amount, lorp, entfrom, entto, nyear, yrnof, yrnot) VALUES
  (1, 1, 501, 501, -1, 1, 928.0, 0, 'C', 1, 1, 2026, 9999, 10001),
  (2, 1, 502, 502, -1, 2, 304.0, 0, 'C', 2, 2, 2026, 9999, 10002),
  (3, 1, 503, 503, -1, 5, 850, 0, 'B', 5, 5, 2026, 9999, 10005),
  (4, 1, 503, 503, -1, 11, 850, 0, 'B', 5, 5, 2026, 9999, 10011),
  (5, 1, 503, 503, 5, 3, 420, 37800, 'B', 5, 5, 2026, 10005, 10003),
  (6, 0, 503, 506, 11, 10, 800, 88000, '', 5, 8, 2026, 10011, 10010),
  (7, 1, 504, 504, -1, 8, 120, 0, 'B', 6, 6, 2026, 9999, 10008),
  (8, 0, 504, 505, 8, 9, 60, 39000, '', 6, 7, 2026, 10008, 10009),
  (9, 1, 504, 504, 8, 6, 25, 27500, 'B', 6, 6, 2026, 10008, 10006),
  (10, 1, 501, 501, -1, 1, 1058.5, 0, 'C', 11, 11, 2027, 19999, 20001),
  (11, 1, 502, 502, -1, 2, 161.0, 0, 'C', 12, 12, 2027, 19999, 20002),
  (12, 1, 503, 503, -1, 5, 825, 0, 'B', 15, 15, 2027, 19999, 20005),
  (13, 1, 503, 503, -1, 11, 825, 0, 'B', 15, 15, 2027, 19999, 20011),
  (14, 1, 503, 503, 5, 3, 420, 37800, 'B', 15, 15, 2027, 20005, 20003),
  (15, 0, 503, 506, 11, 10, 800, 88000, '', 15, 18, 2027, 20011, 20010),
  (16, 1, 504, 504, -1, 8, 118, 0, 'B', 16, 16, 2027, 19999, 20008),
  (17, 0, 504, 505, 8, 9, 60, 39000, '', 16, 17, 2027, 20008, 20009),
  (18, 1, 504, 504, 8, 6, 25, 27500, 'B', 16, 16, 2027, 20008, 20006),
  (19, 1, 501, 501, -1, 1, 1037.0, 0, 'C', 21, 21, 2028, 29999, 30001),
  (20, 1, 502, 502, -1, 2, 297.5, 0, 'C', 22, 22, 2028, 29999, 30002),
  (21, 1, 503, 503, -1, 5, 875, 0, 'B', 25, 25, 2028, 29999, 30005),
  (22, 1, 503, 503, -1, 11, 875, 0, 'B', 25, 25, 2028, 29999, 30011),
  (23, 1, 503, 503, 5, 3, 420, 37800, 'B', 25, 25, 2028, 30005, 30003),
  (24, 0, 503, 506, 11, 10, 800, 88000, '', 25, 28, 2028, 30011, 30010),
  (25, 1, 504, 504, -1, 8, 125, 0, 'B', 26, 26, 2028, 29999, 30008),
  (26, 0, 504, 505, 8, 9, 60, 39000, '', 26, 27, 2028, 30008, 30009),
  (27, 1, 504, 504, 8, 6, 25, 27500, 'B', 26, 26, 2028, 30008, 30006);

-- The figures the trading recalculation derives from the rows above, as it
-- leaves them when a movements screen is left: the subclass-years of the
-- later plan years, the movement, transfer, opening and closing figures,
-- and the accounts' closing values and trading profit. The accounts'
-- average closing values are those the closing-values screen keeps
-- (closing value of the subclasses / closing number).
INSERT INTO trad (ntradno, nglid, nyear, yrno, cname, calloc, clps, nsc, npc, entid, lused, ldelete, bopenn, bopenvm, bopenvt, bpurchn, bpurchv, bsalen, bsalev, bdeathn, bratn, bratv, btinn, btinv, btoutn, btoutv, bclosn, bclosavem, bclosavet) VALUES
  (1, 501, 2027, 20001, 'Wheat', '', 'P', 101, 201, 1, 0, 0, 81.2, 24360, 17864, 0, 0, 1022, 365000, 14.6, 29.2, 10366, 1058.5, 0, 40, 14200, 33.9, 300, 220),
  (1, 501, 2028, 30001, 'Wheat', '', 'P', 101, 201, 1, 0, 0, 33.9, 10170, 7458, 0, 0, 854, 283650, 12.2, 24.4, 8052, 1037, 0, 40, 13200, 140.3, 300, 220),
  (2, 502, 2027, 20002, 'Canola', '', 'P', 102, 202, 2, 0, 0, 14.44, 8375, 5776, 0, 0, 149.5, 97175, 2.3, 0.46, 299, 161, 0, 0, 0, 23.18, 580, 400),
  (2, 502, 2028, 30002, 'Canola', '', 'P', 102, 202, 2, 0, 0, 23.18, 13444, 9272, 0, 0, 280, 168000, 3.5, 0.7, 420, 297.5, 0, 0, 0, 36.48, 580, 400),
  (3, 503, 2027, 20003, 'Ewes', '', 'L', 103, 203, 5, 0, 0, 1870, 224400, 74800, 0, 0, 380, 58900, 60, 10, 1200, 420, 37800, 0, 0, 1840, 120, 40),
  (4, 503, 2027, 20004, 'Rams', '', 'L', 103, 203, 5, 0, 0, 40, 24000, 8000, 8, 12000, 6, 1800, 2, 0, 0, 0, 0, 0, 0, 40, 600, 200),
  (4, 503, 2028, 30004, 'Rams', '', 'L', 103, 203, 5, 0, 0, 40, 24000, 8000, 8, 12000, 6, 1800, 2, 0, 0, 0, 0, 0, 0, 40, 600, 200),
  (5, 503, 2027, 20005, 'Ewe lambs', '', 'L', 103, 203, 5, 0, 0, 410, 36900, 12300, 0, 0, 400, 52000, 15, 0, 0, 825, 0, 420, 37800, 400, 90, 30),
  (5, 503, 2028, 30005, 'Ewe lambs', '', 'L', 103, 203, 5, 0, 0, 400, 36000, 12000, 0, 0, 400, 52000, 65, 0, 0, 875, 0, 420, 37800, 390, 90, 30),
  (11, 503, 2027, 20011, 'Wether lambs', '', 'L', 103, 203, 5, 0, 0, 0, 0, 0, 0, 0, 15, 1800, 10, 0, 0, 825, 0, 800, 88000, 0, 100, 30),
  (11, 503, 2028, 30011, 'Wether lambs', '', 'L', 103, 203, 5, 0, 0, 0, 0, 0, 0, 0, 65, 7800, 10, 0, 0, 875, 0, 800, 88000, 0, 100, 30),
  (6, 504, 2027, 20006, 'Cows', '', 'L', 104, 204, 6, 0, 0, 138, 193200, 69000, 0, 0, 25, 33750, 2, 0, 0, 25, 27500, 0, 0, 136, 1400, 500),
  (6, 504, 2028, 30006, 'Cows', '', 'L', 104, 204, 6, 0, 0, 136, 190400, 68000, 0, 0, 25, 34500, 2, 0, 0, 25, 27500, 0, 0, 134, 1400, 500),
  (7, 504, 2027, 20007, 'Bulls', '', 'L', 104, 204, 6, 0, 0, 5, 20000, 7500, 1, 6000, 1, 2500, 0, 0, 0, 0, 0, 0, 0, 5, 4000, 1500),
  (7, 504, 2028, 30007, 'Bulls', '', 'L', 104, 204, 6, 0, 0, 5, 20000, 7500, 1, 6000, 1, 2500, 0, 0, 0, 0, 0, 0, 0, 5, 4000, 1500),
  (8, 504, 2027, 20008, 'Calves', '', 'L', 104, 204, 6, 0, 0, 0, 0, 0, 0, 0, 30, 21000, 3, 0, 0, 118, 0, 85, 66500, 0, 600, 200),
  (8, 504, 2028, 30008, 'Calves', '', 'L', 104, 204, 6, 0, 0, 0, 0, 0, 0, 0, 30, 21000, 10, 0, 0, 125, 0, 85, 66500, 0, 600, 200),
  (9, 505, 2028, 30009, 'Steers', '', 'L', 105, 205, 7, 0, 0, 150, 142500, 105000, 200, 180000, 257, 385500, 3, 0, 0, 60, 39000, 0, 0, 150, 950, 700),
  (10, 506, 2027, 20010, 'Lambs', '', 'L', 106, 206, 8, 0, 0, 500, 50000, 40000, 400, 50000, 1180, 200600, 20, 0, 0, 800, 88000, 0, 0, 500, 100, 80),
  (10, 506, 2028, 30010, 'Lambs', '', 'L', 106, 206, 8, 0, 0, 500, 50000, 40000, 400, 47200, 1180, 188800, 20, 0, 0, 800, 88000, 0, 0, 500, 100, 80);
UPDATE trad SET bpurchn = 0, bpurchv = 0, bsalen = 812, bsalev = 277820, bdeathn = 11.6, bratn = 23.2, bratv = 7888, btinn = 928, btinv = 0, btoutn = 40, btoutv = 13600, bclosn = 81.2, bclosavem = 300, bclosavet = 220 WHERE yrno = 10001;
UPDATE trad SET bpurchn = 0, bpurchv = 0, bsalen = 285, bsalev = 176700, bdeathn = 3.8, bratn = 0.76, bratv = 471.2, btinn = 304, btinv = 0, btoutn = 0, btoutv = 0, bclosn = 14.44, bclosavem = 580, bclosavet = 400 WHERE yrno = 10002;
UPDATE trad SET bpurchn = 0, bpurchv = 0, bsalen = 380, bsalev = 57000, bdeathn = 60, bratn = 10, bratv = 1200, btinn = 420, btinv = 37800, btoutn = 0, btoutv = 0, bclosn = 1870, bclosavem = 120, bclosavet = 40 WHERE yrno = 10003;
UPDATE trad SET bpurchn = 8, bpurchv = 12000, bsalen = 6, bsalev = 1800, bdeathn = 2, bratn = 0, bratv = 0, btinn = 0, btinv = 0, btoutn = 0, btoutv = 0, bclosn = 40, bclosavem = 600, bclosavet = 200 WHERE yrno = 10004;
UPDATE trad SET bpurchn = 0, bpurchv = 0, bsalen = 400, bsalev = 52000, bdeathn = 40, bratn = 0, bratv = 0, btinn = 850, btinv = 0, btoutn = 420, btoutv = 37800, bclosn = 410, bclosavem = 90, bclosavet = 30 WHERE yrno = 10005;
UPDATE trad SET bpurchn = 0, bpurchv = 0, bsalen = 40, bsalev = 4800, bdeathn = 10, bratn = 0, bratv = 0, btinn = 850, btinv = 0, btoutn = 800, btoutv = 88000, bclosn = 0, bclosavem = 100, bclosavet = 30 WHERE yrno = 10011;
UPDATE trad SET bpurchn = 0, bpurchv = 0, bsalen = 25, bsalev = 32500, bdeathn = 2, bratn = 0, bratv = 0, btinn = 25, btinv = 27500, btoutn = 0, btoutv = 0, bclosn = 138, bclosavem = 1400, bclosavet = 500 WHERE yrno = 10006;
UPDATE trad SET bpurchn = 1, bpurchv = 6000, bsalen = 1, bsalev = 2500, bdeathn = 0, bratn = 0, bratv = 0, btinn = 0, btinv = 0, btoutn = 0, btoutv = 0, bclosn = 5, bclosavem = 4000, bclosavet = 1500 WHERE yrno = 10007;
UPDATE trad SET bpurchn = 0, bpurchv = 0, bsalen = 30, bsalev = 21000, bdeathn = 5, bratn = 0, bratv = 0, btinn = 120, btinv = 0, btoutn = 85, btoutv = 66500, bclosn = 0, bclosavem = 600, bclosavet = 200 WHERE yrno = 10008;
UPDATE trad SET bpurchn = 200, bpurchv = 170000, bsalen = 257, bsalev = 372650, bdeathn = 3, bratn = 0, bratv = 0, btinn = 60, btinv = 39000, btoutn = 0, btoutv = 0, bclosn = 150, bclosavem = 900, bclosavet = 700 WHERE yrno = 10009;
UPDATE trad SET bpurchn = 400, bpurchv = 48000, bsalen = 1180, bsalev = 194700, bdeathn = 20, bratn = 0, bratv = 0, btinn = 800, btinv = 88000, btoutn = 0, btoutv = 0, bclosn = 500, bclosavem = 100, bclosavet = 80 WHERE yrno = 10010;
UPDATE trad SET bopenn = 150, bopenvm = 135000, bopenvt = 105000, bpurchn = 200, bpurchv = 176000, bsalen = 257, bsalev = 380360, bdeathn = 3, bratn = 0, bratv = 0, btinn = 60, btinv = 39000, btoutn = 0, btoutv = 0, bclosn = 150, bclosavem = 950, bclosavet = 700 WHERE yrno = 20009;
UPDATE trad SET bopenn = 1840, bopenvm = 220800, bopenvt = 73600, bpurchn = 0, bpurchv = 0, bsalen = 380, bsalev = 60800, bdeathn = 60, bratn = 10, bratv = 1200, btinn = 420, btinv = 37800, btoutn = 0, btoutv = 0, bclosn = 1810, bclosavem = 125, bclosavet = 40 WHERE yrno = 30003;
UPDATE tradpl SET bopenn = 40, bopenvm = 12000, bopenvt = 8800, bpurchn = 0, bpurchv = 0, bsalen = 812, bsalev = 277820, bdeathn = 11.6, bratn = 23.2, bratv = 7888, btinn = 928, btinv = 0, btoutn = 40, btoutv = 13600, bbthnout = 928, bclosn = 81.2, bclosavem = 300, bclosavet = 220, bclosvman = 24360, bclosvtax = 17864, bplman = 311668, bpltax = 308372 WHERE nglidno = 10501;
UPDATE tradpl SET bopenn = 0, bopenvm = 0, bopenvt = 0, bpurchn = 0, bpurchv = 0, bsalen = 285, bsalev = 176700, bdeathn = 3.8, bratn = 0.76, bratv = 471.2, btinn = 304, btinv = 0, btoutn = 0, btoutv = 0, bbthnout = 304, bclosn = 14.44, bclosavem = 580, bclosavet = 400, bclosvman = 8375, bclosvtax = 5776, bplman = 185546.2, bpltax = 182947.2 WHERE nglidno = 10502;
UPDATE tradpl SET bopenn = 2360, bopenvm = 289800, bopenvt = 96600, bpurchn = 8, bpurchv = 12000, bsalen = 826, bsalev = 115600, bdeathn = 112, bratn = 10, bratv = 1200, btinn = 2120, btinv = 37800, btoutn = 1220, btoutv = 125800, bbthnout = 1700, bclosn = 2320, bclosavem = 122.97, bclosavet = 40.99, bclosvman = 285290, bclosvtax = 95097, bplman = 188290, bpltax = 191297 WHERE nglidno = 10503;
UPDATE tradpl SET bopenn = 145, bopenvm = 216000, bopenvt = 77500, bpurchn = 1, bpurchv = 6000, bsalen = 56, bsalev = 56000, bdeathn = 7, bratn = 0, bratv = 0, btinn = 145, btinv = 27500, btoutn = 85, btoutv = 66500, bbthnout = 120, bclosn = 143, bclosavem = 1490.91, bclosavet = 534.97, bclosvman = 213200, bclosvtax = 76501, bplman = 86200, bpltax = 88001 WHERE nglidno = 10504;
UPDATE tradpl SET bopenn = 150, bopenvm = 135000, bopenvt = 105000, bpurchn = 200, bpurchv = 170000, bsalen = 257, bsalev = 372650, bdeathn = 3, bratn = 0, bratv = 0, btinn = 60, btinv = 39000, btoutn = 0, btoutv = 0, bbthnout = 0, bclosn = 150, bclosavem = 900, bclosavet = 700, bclosvman = 135000, bclosvtax = 105000, bplman = 163650, bpltax = 163650 WHERE nglidno = 10505;
UPDATE tradpl SET bopenn = 500, bopenvm = 50000, bopenvt = 40000, bpurchn = 400, bpurchv = 48000, bsalen = 1180, bsalev = 194700, bdeathn = 20, bratn = 0, bratv = 0, btinn = 800, btinv = 88000, btoutn = 0, btoutv = 0, bbthnout = 0, bclosn = 500, bclosavem = 100, bclosavet = 80, bclosvman = 50000, bclosvtax = 40000, bplman = 58700, bpltax = 58700 WHERE nglidno = 10506;
UPDATE tradpl SET bopenn = 81.2, bopenvm = 24360, bopenvt = 17864, bpurchn = 0, bpurchv = 0, bsalen = 1022, bsalev = 365000, bdeathn = 14.6, bratn = 29.2, bratv = 10366, btinn = 1058.5, btinv = 0, btoutn = 40, btoutv = 14200, bbthnout = 1058.5, bclosn = 33.9, bclosavem = 300, bclosavet = 220, bclosvman = 10170, bclosvtax = 7458, bplman = 375376, bpltax = 379160 WHERE nglidno = 20501;
UPDATE tradpl SET bopenn = 14.44, bopenvm = 8375, bopenvt = 5776, bpurchn = 0, bpurchv = 0, bsalen = 149.5, bsalev = 97175, bdeathn = 2.3, bratn = 0.46, bratv = 299, btinn = 161, btinv = 0, btoutn = 0, btoutv = 0, bbthnout = 161, bclosn = 23.18, bclosavem = 580, bclosavet = 400, bclosvman = 13444, bclosvtax = 9272, bplman = 102543, bpltax = 100970 WHERE nglidno = 20502;
UPDATE tradpl SET bopenn = 2320, bopenvm = 285290, bopenvt = 95097, bpurchn = 8, bpurchv = 12000, bsalen = 801, bsalev = 114500, bdeathn = 87, bratn = 10, bratv = 1200, btinn = 2070, btinv = 37800, btoutn = 1220, btoutv = 125800, bbthnout = 1650, bclosn = 2280, bclosavem = 123.16, bclosavet = 41.05, bclosvman = 280805, bclosvtax = 93594, bplman = 187215, bpltax = 190197 WHERE nglidno = 20503;
UPDATE tradpl SET bopenn = 143, bopenvm = 213200, bopenvt = 76501, bpurchn = 1, bpurchv = 6000, bsalen = 56, bsalev = 57250, bdeathn = 5, bratn = 0, bratv = 0, btinn = 143, btinv = 27500, btoutn = 85, btoutv = 66500, bbthnout = 118, bclosn = 141, bclosavem = 1492.2, bclosavet = 535.46, bclosvman = 210400, bclosvtax = 75500, bplman = 87450, bpltax = 89249 WHERE nglidno = 20504;
UPDATE tradpl SET bopenn = 150, bopenvm = 135000, bopenvt = 105000, bpurchn = 200, bpurchv = 176000, bsalen = 257, bsalev = 380360, bdeathn = 3, bratn = 0, bratv = 0, btinn = 60, btinv = 39000, btoutn = 0, btoutv = 0, bbthnout = 0, bclosn = 150, bclosavem = 950, bclosavet = 700, bclosvman = 142500, bclosvtax = 105000, bplman = 172860, bpltax = 165360 WHERE nglidno = 20505;
UPDATE tradpl SET bopenn = 500, bopenvm = 50000, bopenvt = 40000, bpurchn = 400, bpurchv = 50000, bsalen = 1180, bsalev = 200600, bdeathn = 20, bratn = 0, bratv = 0, btinn = 800, btinv = 88000, btoutn = 0, btoutv = 0, bbthnout = 0, bclosn = 500, bclosavem = 100, bclosavet = 80, bclosvman = 50000, bclosvtax = 40000, bplman = 62600, bpltax = 62600 WHERE nglidno = 20506;
UPDATE tradpl SET bopenn = 33.9, bopenvm = 10170, bopenvt = 7458, bpurchn = 0, bpurchv = 0, bsalen = 854, bsalev = 283650, bdeathn = 12.2, bratn = 24.4, bratv = 8052, btinn = 1037, btinv = 0, btoutn = 40, btoutv = 13200, bbthnout = 1037, bclosn = 140.3, bclosavem = 300, bclosavet = 220, bclosvman = 42090, bclosvtax = 30866, bplman = 336822, bpltax = 328310 WHERE nglidno = 30501;
UPDATE tradpl SET bopenn = 23.18, bopenvm = 13444, bopenvt = 9272, bpurchn = 0, bpurchv = 0, bsalen = 280, bsalev = 168000, bdeathn = 3.5, bratn = 0.7, bratv = 420, btinn = 297.5, btinv = 0, btoutn = 0, btoutv = 0, bbthnout = 297.5, bclosn = 36.48, bclosavem = 580, bclosavet = 400, bclosvman = 21158, bclosvtax = 14592, bplman = 176134, bpltax = 173740 WHERE nglidno = 30502;
UPDATE tradpl SET bopenn = 2280, bopenvm = 280805, bopenvt = 93594, bpurchn = 8, bpurchv = 12000, bsalen = 851, bsalev = 122400, bdeathn = 137, bratn = 10, bratv = 1200, btinn = 2170, btinv = 37800, btoutn = 1220, btoutv = 125800, bbthnout = 1750, bclosn = 2240, bclosavem = 127.39, bclosavet = 41.12, bclosvman = 285354, bclosvtax = 92109, bplman = 204149, bpltax = 198115 WHERE nglidno = 30503;
UPDATE tradpl SET bopenn = 141, bopenvm = 210400, bopenvt = 75500, bpurchn = 1, bpurchv = 6000, bsalen = 56, bsalev = 58000, bdeathn = 12, bratn = 0, bratv = 0, btinn = 150, btinv = 27500, btoutn = 85, btoutv = 66500, bbthnout = 125, bclosn = 139, bclosavem = 1493.53, bclosavet = 535.97, bclosvman = 207601, bclosvtax = 74500, bplman = 88201, bpltax = 90000 WHERE nglidno = 30504;
UPDATE tradpl SET bopenn = 150, bopenvm = 142500, bopenvt = 105000, bpurchn = 200, bpurchv = 180000, bsalen = 257, bsalev = 385500, bdeathn = 3, bratn = 0, bratv = 0, btinn = 60, btinv = 39000, btoutn = 0, btoutv = 0, bbthnout = 0, bclosn = 150, bclosavem = 950, bclosavet = 700, bclosvman = 142500, bclosvtax = 105000, bplman = 166500, bpltax = 166500 WHERE nglidno = 30505;
UPDATE tradpl SET bopenn = 500, bopenvm = 50000, bopenvt = 40000, bpurchn = 400, bpurchv = 47200, bsalen = 1180, bsalev = 188800, bdeathn = 20, bratn = 0, bratv = 0, btinn = 800, btinv = 88000, btoutn = 0, btoutv = 0, bbthnout = 0, bclosn = 500, bclosavem = 100, bclosavet = 80, bclosvman = 50000, bclosvtax = 40000, bplman = 53600, bpltax = 53600 WHERE nglidno = 30506;
