-- Wattle Creek Farm's budget lines for the plan years 2026 to 2028: each
-- enterprise's gross-margin lines, the overheads, drawings, off-farm income,
-- and the loans' drawdowns, repayments and interest (51-loans.sql names the
-- loans). The base year's lines are repeated in the later years
-- with costs 3 % a year dearer. Steers and lambs are bought and crops sown
-- before anything is sold, so the bank is overdrawn from the start of each
-- plan year until the harvest and the stock sales of the summer.
--
-- Timing codes: 1-12 a month of the plan year (1 = July), 13 months 1, 4, 7
-- and 10, 14 months 2, 5, 8, 11, 15 months 3, 6, 9, 12, 16 every month.
-- Enterprise e's enterprise-year is e in 2026, 10 + e in 2027, 20 + e in 2028.
-- Numbers follow the largest in use; the counter row "items" is raised last.

CREATE TEMP TABLE budget (ent INTEGER, nglid INTEGER, descp TEXT, qnt REAL, amt REAL, nmth INTEGER, grows INTEGER);
INSERT INTO budget (ent, nglid, descp, qnt, amt, nmth, grows) VALUES
  -- Wheat, 290 ha in 2026
  (1, 207, 'Seed wheat', 0.08, 23200, 10, 1),
  (1, 207, 'MAP fertiliser', 0.1, 52200, 10, 1),
  (1, 207, 'Urea top-dressing', 0.1, 46400, 2, 1),
  (1, 208, 'Pre-emergent spray', 1.5, 29000, 10, 1),
  (1, 208, 'Fungicide', 0.5, 17400, 3, 1),
  (1, 211, 'Sowing, harvest fuel', 40, 17400, 7, 1),
  -- Canola, 190 ha
  (2, 207, 'Canola seed', 0.004, 22800, 10, 1),
  (2, 207, 'Fertiliser', 0.15, 68400, 10, 1),
  (2, 208, 'Herbicide', 2, 36100, 11, 1),
  (2, 211, 'Fuel', 40, 11400, 6, 1),
  -- Lucerne and improved pasture
  (3, 207, 'Superphosphate', 0.2, 8400, 3, 1),
  (4, 207, 'Superphosphate', 0.1, 42900, 4, 1),
  (4, 208, 'Weed control', 0.5, 10700, 3, 1),
  -- Merino ewes: wool is their other income
  (5, 107, 'Wool clip', 12000, 132000, 6, 0),
  (5, 401, 'Shearing, crutching', 2000, 26000, 5, 1),
  (5, 209, 'Drench and vaccine', 2000, 5000, 13, 1),
  (5, 210, 'Supplementary feed', 0, 9000, 15, 1),
  -- Angus cows
  (6, 209, 'Vaccines and vet', 150, 1500, 14, 1),
  (6, 210, 'Hay', 60, 13200, 12, 1),
  -- Trade steers and lambs
  (7, 210, 'Feedlot ration', 300, 15000, 13, 1),
  (7, 209, 'Induction treatments', 300, 7500, 4, 1),
  (8, 210, 'Grain finishing', 1000, 12500, 3, 1),
  (8, 210, 'Grain finishing', 1000, 12500, 4, 1),
  (8, 209, 'Vaccine', 1000, 1000, 15, 1),
  -- Contract harvesting and the farm-stay cottage
  (9, 108, 'Harvest contracts', 0, 48000, 7, 0),
  (9, 211, 'Header fuel', 0, 12000, 7, 1),
  (10, 109, 'Bookings', 0, 2600, 16, 0),
  (10, 402, 'Cottage upkeep', 0, 500, 16, 1),
  -- Overheads and the private side (no enterprise)
  (0, 401, 'Permanent staff', 0, 9000, 16, 1),
  (0, 402, 'Plant repairs', 0, 5500, 16, 1),
  (0, 403, 'Farm insurance', 0, 28000, 3, 1),
  (0, 405, 'Power and phone', 0, 1600, 14, 1),
  (0, 901, 'Loan repayment', 0, 15625, 15, 0),
  (0, 1101, 'Off-farm work', 0, 3800, 16, 0),
  -- Typed month by month on the cash entry screen: drawings and the
  -- quarterly council rates, with no description.
  (0, 1202, '', 0, 6500, 1, 1),
  (0, 1202, '', 0, 6500, 2, 1),
  (0, 1202, '', 0, 6500, 3, 1),
  (0, 1202, '', 0, 6500, 4, 1),
  (0, 1202, '', 0, 6500, 5, 1),
  (0, 1202, '', 0, 6500, 6, 1),
  (0, 1202, '', 0, 6500, 7, 1),
  (0, 1202, '', 0, 6500, 8, 1),
  (0, 1202, '', 0, 6500, 9, 1),
  (0, 1202, '', 0, 6500, 10, 1),
  (0, 1202, '', 0, 6500, 11, 1),
  (0, 1202, '', 0, 6500, 12, 1),
  (0, 404, '', 0, 4100, 1, 1),
  (0, 404, '', 0, 4100, 4, 1),
  (0, 404, '', 0, 4100, 7, 1),
  (0, 404, '', 0, 4100, 10, 1);

INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete)
SELECT (SELECT coalesce(max(num), 0) FROM items) + row_number() OVER (ORDER BY y.nyear, b.rowid),
       b.nglid, n.npr, y.nyear, CASE WHEN b.ent = 0 THEN 0 ELSE b.ent + 10 * (y.nyear - 2026) END, n.nband, b.descp,
       b.qnt, CASE WHEN b.grows = 1 THEN round(b.amt * (1 + 0.03 * (y.nyear - 2026))) ELSE b.amt END, b.nmth, 0, 0, 0
FROM budget b JOIN nominal n ON n.nglid = b.nglid,
     (SELECT 2026 AS nyear UNION ALL SELECT 2027 UNION ALL SELECT 2028) y
ORDER BY y.nyear, b.rowid;

-- The loans of 51-loans.sql: the farm loan's quarterly interest on what is
-- owed at the start of each plan year; the land loan drawn in February 2028
-- (month 8 of 2027) and the machinery loan in March 2027 (month 9 of 2026),
-- borrowing being a negative line on the liability row; their yearly
-- payments a year after each was drawn.
CREATE TEMP TABLE loanlines (nyear INTEGER, nglid INTEGER, descp TEXT, amt REAL, nmth INTEGER);
INSERT INTO loanlines (nyear, nglid, descp, amt, nmth) VALUES
  (2026, 407, 'Farm loan interest', 4250, 15),
  (2027, 407, 'Farm loan interest', 3187.5, 15),
  (2028, 407, 'Farm loan interest', 2125, 15),
  (2026, 801, 'Machinery drawdown', -78000, 9),
  (2027, 801, 'Machinery repayment', 15600, 9),
  (2027, 407, 'Machinery interest', 6396, 9),
  (2028, 801, 'Machinery repayment', 15600, 9),
  (2028, 407, 'Machinery interest', 5116.8, 9),
  (2027, 901, 'Land loan drawdown', -450000, 8),
  (2028, 901, 'Land loan repayment', 30000, 8),
  (2028, 407, 'Land loan interest', 26100, 8);
INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete)
SELECT (SELECT coalesce(max(num), 0) FROM items) + row_number() OVER (ORDER BY l.rowid),
       l.nglid, n.npr, l.nyear, 0, n.nband, l.descp, 0, l.amt, l.nmth, 0, 0, 0
FROM loanlines l JOIN nominal n ON n.nglid = l.nglid
ORDER BY l.rowid;
DROP TABLE loanlines;

DROP TABLE budget;

INSERT INTO counter (cfilename, nprevno) SELECT 'items', coalesce(max(num), 0) + 1 FROM items;

