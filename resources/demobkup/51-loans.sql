-- Wattle Creek Farm's loans in the scenario "Original": the farm loan,
-- repaid by equal yearly payments, and a machinery loan repaid by equal
-- principal. Payments go to the farm loan row (901) and to creditors (801).
INSERT INTO loan (num, loanname, ntype, bank, branch, noyears, interest, startyear, nvalue, purpose, period, startmonth, nglid,
  annuity, scenid) VALUES
  (1, 'Farm loan', 1, 'Rural Bank', 'Yass', 15, 6.85, 2019, 600000, 'Purchase of the creek paddocks and yards.', 3, 1, 901,
   0.10875669, 1),
  (2, 'Machinery loan', 2, 'Regional Finance', 'Goulburn', 5, 8.2, 2025, 120000, 'Air seeder and boomspray.', 4, 9, 801,
   0.25177807, 1);
