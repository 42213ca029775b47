-- Paddock register and paddock use of the demonstration farm: what the
-- records file leaves to the paddock screens. The paddocks, their use per
-- year (padd), the enterprise sizes, the nominated rows, rates and tax
-- brackets are in 00-records.sql.

-- The paddock sequence runs past the register's ids (1 to 8), so a deleted
-- paddock's id is never handed out again.
INSERT INTO counter (cfilename, nprevno) VALUES ('paddock', 9);

-- The register's average usable area (1,255 ha over 8 paddocks), as leaving
-- the register writes it, and its copy in every allocation.
UPDATE paddock SET avesize = 156.88;
UPDATE padd SET avesize = 156.88;

-- The area allocated to crops and pastures in each plan year: every paddock
-- serves an enterprise in every year.
INSERT INTO area (num, nyear, area) VALUES (1, 2026, 1255);
INSERT INTO area (num, nyear, area) VALUES (2, 2027, 1255);
INSERT INTO area (num, nyear, area) VALUES (3, 2028, 1255);
