-- Wattle Creek Farm's loans in the scenario "Original", each repaid by equal
-- principal (term loans), and what the balance sheet and the budget make of
-- them (plan years from 1 July 2026; a loan's schedule year n is the n-th
-- year from the month it was negotiated):
-- - Farm loan, 500,000 from July 2022 over 8 years at 6.8 %, repaid
--   quarterly on the farm loan row (901): 250,000 owed at the start of the
--   plan (the opening balance of row 901), 62,500 repaid and the year's
--   interest (17,000, 12,750, 8,500) paid each plan year.
-- - Land loan, 450,000 drawn in February 2028 (plan year 2027) for the
--   neighbour's 80 ha, over 15 years at 5.8 %, repaid yearly in February
--   on row 901: 30,000 and 26,100 interest in plan year 2028.
-- - Machinery loan, 78,000 drawn in March 2027 towards the new farm truck
--   (its price less the 18,000 the old one fetched), over 5 years at 8.2 %,
--   repaid yearly in March through creditors (801): 15,600 and 6,396
--   interest in plan year 2027, 15,600 and 5,116.80 in 2028.
-- Row 901 then closes the plan years at 187,500, 575,000 and 482,500, and
-- the machinery loan adds 78,000, 62,400 and 46,800 owed to creditors' 9,200:
-- what the schedules leave owed at each plan year's end.
INSERT INTO loan (num, loanname, ntype, bank, branch, noyears, interest, startyear, nvalue, purpose, period, startmonth, nglid,
  annuity, scenid) VALUES
  (1, 'Farm loan', 2, 'Rural Bank', 'Yass', 8, 6.8, 2022, 500000, 'Refinance of the creek paddocks and the shearing shed.', 2, 1, 901,
   0.1661721, 1),
  (2, 'Land loan', 2, 'Rural Bank', 'Yass', 15, 5.8, 2027, 450000, 'Purchase of the neighbour''s 80 ha.', 4, 8, 901,
   0.1016215, 1),
  (3, 'Machinery loan', 2, 'Regional Finance', 'Goulburn', 5, 8.2, 2026, 78000, 'The new farm truck, less the old one''s price.', 4, 9, 801,
   0.25177807, 1);
