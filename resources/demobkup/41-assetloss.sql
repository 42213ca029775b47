-- An asset the farm sells at a loss in the plan, so the profit and loss and
-- its summaries show a loss on sale: the farm motorbike (asset 18, bought
-- August 2021 for 12,000, straight line 12.5 %), sold 5 October 2027 for
-- 1,000, under its written-down value. Its sale item is linked as the truck's is.
INSERT INTO assets (nnom, nglid, nglidname, cname, cserial, bp, bpurvalue, dpurdate, purnum, ctypeman, nyrman, nrateman,
  ctypetax, nyrtax, nratetax, bsalevalue, dsaledate, saleyear, salnum, ha, purperha, salperha, revperha, drevalue,
  brevalman, brevaltax, nyear, lused, ldelete) VALUES
  (18, 703, 'Vehicles', 'Farm motorbike', 'Yamaha AG200', 0, 12000, '2021-08-01', 0, 'S', 8, 12.5,
   'S', 8, 12.5, 1000, '2027-10-05', 2027, 0, 0, 0, 0, 0, NULL, 0, 0, 0, 1, 0);
INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete)
  SELECT coalesce(max(num), 0) + 1, 703, -1, 2027, 0, 7, 'Farm motorbike', 0, -1000, 4, 0, 1, 0 FROM items;
UPDATE assets SET salnum = (SELECT max(num) FROM items) WHERE nnom = 18;
UPDATE counter SET nprevno = 19 WHERE cfilename = 'assets';
