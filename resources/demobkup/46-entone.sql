-- The enterprise each sales or purchase row without a trading account goes
-- to when a cashflow import splits it: wool and animal health to the Merino
-- ewes, contract harvesting and farm-stay income to their own enterprises,
-- fodder to the ewes that eat most of it. Seed, fertiliser, chemicals and fuel
-- stay with the crop group (0), spread over the crops by area.
UPDATE nominal SET entone = 5 WHERE nglid IN (107, 209, 210);
UPDATE nominal SET entone = 9 WHERE nglid = 108;
UPDATE nominal SET entone = 10 WHERE nglid = 109;
