-- Wattle Creek Farm's land and non-current assets, with the capital items of
-- the purchases and the sale made in the plan (plan years from 1 July 2026:
-- 2026, 2027, 2028).
--
-- Chart rows: 701 Land (land row), 702 Plant and machinery, 703 Vehicles,
-- 704 Buildings. Asset numbers 1 to 17.
--
-- Held at the start: two land blocks (the home block revalued in plan year
-- 2027), tractor, header front, air seeder, boomspray, ute, old farm truck,
-- quad bike, machinery shed, shearing shed, silos.
-- Bought in the plan: chaser bin (Nov 2026), new farm truck (Mar 2027),
-- telehandler (Sep 2027), the neighbour's 80 ha (Feb 2028), hay shed (Oct 2028).
-- Sold in the plan: the old farm truck (bought June 2018, still on the books),
-- 20 March 2027, for 18,000.

-- Land: methods S, years and rates 0, price = price per hectare x hectares.
INSERT INTO assets (nnom, nglid, nglidname, cname, cserial, bp, bpurvalue, dpurdate, purnum, ctypeman, nyrman, nrateman,
  ctypetax, nyrtax, nratetax, bsalevalue, dsaledate, saleyear, salnum, ha, purperha, salperha, revperha, drevalue,
  brevalman, brevaltax, nyear, lused, ldelete) VALUES
  (1, 701, 'Land', 'Home block', '', 0, 1764000, '1998-03-01', 0, 'S', 0, 0, 'S', 0, 0, 0, NULL, 0, 0,
   420, 4200, 0, 5000, '2028-03-01', 2100000, 2100000, 2027, 0, 0),
  (2, 701, 'Land', 'Creek paddocks', '', 0, 576000, '2011-08-15', 0, 'S', 0, 0, 'S', 0, 0, 0, NULL, 0, 0,
   160, 3600, 0, 0, NULL, 0, 0, 0, 0, 0),
  (3, 701, 'Land', 'Neighbour''s 80 ha', '', 0, 416000, '2028-02-01', 0, 'S', 0, 0, 'S', 0, 0, 0, NULL, 0, 0,
   80, 5200, 0, 0, NULL, 0, 0, 0, 0, 0);

-- Plant, vehicles and buildings held at the start of the base year.
INSERT INTO assets (nnom, nglid, nglidname, cname, cserial, bp, bpurvalue, dpurdate, purnum, ctypeman, nyrman, nrateman,
  ctypetax, nyrtax, nratetax, bsalevalue, dsaledate, saleyear, salnum, ha, purperha, salperha, revperha, drevalue,
  brevalman, brevaltax, nyear, lused, ldelete) VALUES
  (4, 702, 'Plant and machinery', 'Tractor JD 6155R', '1RW6155RLMD0123', 0, 285000, '2019-09-12', 0, 'S', 7, 15,
   'D', 4, 22.5, 0, NULL, 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0, 0, 0),
  (5, 702, 'Plant and machinery', 'Header front 36 ft', 'MacDon FD140', 0, 96000, '2016-10-20', 0, 'S', 10, 10,
   'D', 7, 15, 0, NULL, 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0, 0, 0),
  (6, 702, 'Plant and machinery', 'Air seeder and bar', 'Bourgault 3320', 0, 148000, '2021-03-03', 0, 'D', 5, 20,
   'D', 5, 20, 0, NULL, 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0, 0, 0),
  (7, 702, 'Plant and machinery', 'Boomspray 6000 L', 'Goldacres G6', 0, 62000, '2023-07-01', 0, 'S', 8, 12.5,
   'S', 8, 12.5, 0, NULL, 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0, 0, 0),
  (10, 703, 'Vehicles', 'LandCruiser ute', 'YNC-482', 0, 72500, '2022-04-01', 0, 'D', 4, 25,
   'D', 4, 25, 0, NULL, 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0, 0, 0),
  (11, 703, 'Vehicles', 'Farm truck (Isuzu)', 'XKT-907', 0, 58000, '2018-06-10', 0, 'S', 10, 10,
   'D', 4, 25, 18000, '2027-03-20', 2026, 0, 0, 0, 0, 0, NULL, 0, 0, 0, 1, 0),
  (12, 703, 'Vehicles', 'Quad bike', 'Honda TRX420', 0, 14800, '2020-12-05', 0, 'S', 5, 20,
   'S', 5, 20, 0, NULL, 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0, 0, 0),
  (14, 704, 'Buildings', 'Machinery shed', '18 x 36 m steel', 0, 135000, '2005-02-01', 0, 'S', 25, 4,
   'S', 40, 2.5, 0, NULL, 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0, 0, 0),
  (15, 704, 'Buildings', 'Shearing shed and yards', '6 stand', 0, 88000, '2012-11-01', 0, 'S', 25, 4,
   'S', 40, 2.5, 0, NULL, 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0, 0, 0),
  (16, 704, 'Buildings', 'Silos 4 x 100 t', 'Sherwell cone', 0, 64000, '2018-03-01', 0, 'S', 20, 5,
   'S', 20, 5, 0, NULL, 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0, 0, 0);

-- Bought in the plan; their capital items are linked below.
INSERT INTO assets (nnom, nglid, nglidname, cname, cserial, bp, bpurvalue, dpurdate, purnum, ctypeman, nyrman, nrateman,
  ctypetax, nyrtax, nratetax, bsalevalue, dsaledate, saleyear, salnum, ha, purperha, salperha, revperha, drevalue,
  brevalman, brevaltax, nyear, lused, ldelete) VALUES
  (8, 702, 'Plant and machinery', 'Chaser bin 30 t', 'Marshall 30', 0, 74000, '2026-11-15', 0, 'S', 10, 10,
   'D', 7, 15, 0, NULL, 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0, 0, 0),
  (9, 702, 'Plant and machinery', 'Telehandler', 'Manitou MLT737', 0, 118000, '2027-09-01', 0, 'D', 5, 20,
   'D', 4, 25, 0, NULL, 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0, 0, 0),
  (13, 703, 'Vehicles', 'Farm truck (Hino)', 'Hino 500 FD', 0, 96000, '2027-03-20', 0, 'D', 4, 25,
   'D', 4, 25, 0, NULL, 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0, 0, 0),
  (17, 704, 'Buildings', 'Hay shed', '12 x 24 m', 0, 52000, '2028-10-01', 0, 'S', 25, 4,
   'S', 40, 2.5, 0, NULL, 0, 0, 0, 0, 0, 0, NULL, 0, 0, 0, 0, 0);

-- One capital item per purchase and sale in the plan: band 7, payment side,
-- no enterprise, month of the plan year of the event date, negative for a sale.
-- Numbers follow the largest in use.
INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete)
  SELECT coalesce(max(num), 0) + 1, 702, -1, 2026, 0, 7, 'Chaser bin 30 t', 0, 74000, 5, 0, 1, 0 FROM items;
UPDATE assets SET purnum = (SELECT max(num) FROM items) WHERE nnom = 8;
INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete)
  SELECT coalesce(max(num), 0) + 1, 703, -1, 2026, 0, 7, 'Farm truck (Hino)', 0, 96000, 9, 0, 1, 0 FROM items;
UPDATE assets SET purnum = (SELECT max(num) FROM items) WHERE nnom = 13;
INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete)
  SELECT coalesce(max(num), 0) + 1, 703, -1, 2026, 0, 7, 'Farm truck (Isuzu)', 0, -18000, 9, 0, 1, 0 FROM items;
UPDATE assets SET salnum = (SELECT max(num) FROM items) WHERE nnom = 11;
INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete)
  SELECT coalesce(max(num), 0) + 1, 702, -1, 2027, 0, 7, 'Telehandler', 0, 118000, 3, 0, 1, 0 FROM items;
UPDATE assets SET purnum = (SELECT max(num) FROM items) WHERE nnom = 9;
INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete)
  SELECT coalesce(max(num), 0) + 1, 701, -1, 2027, 0, 7, 'Neighbour''s 80 ha', 0, 416000, 8, 0, 1, 0 FROM items;
UPDATE assets SET purnum = (SELECT max(num) FROM items) WHERE nnom = 3;
INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete)
  SELECT coalesce(max(num), 0) + 1, 704, -1, 2028, 0, 7, 'Hay shed', 0, 52000, 4, 0, 1, 0 FROM items;
UPDATE assets SET purnum = (SELECT max(num) FROM items) WHERE nnom = 17;

UPDATE counter SET nprevno = 18 WHERE cfilename = 'assets';
