-- Opening balance sheet of Wattle Creek Farm at the start of the base year,
-- beside land, plant and stock: what customers owe, what the farm owes its
-- suppliers, the GST refund due and the farm loan. Both bases alike.
UPDATE nominal SET bopenvm = 18500, bopenvt = 18500 WHERE nglid = 601;
UPDATE nominal SET bopenvm = 1450, bopenvt = 1450 WHERE nglid = 2;
UPDATE nominal SET bopenvm = 9200, bopenvt = 9200 WHERE nglid = 801;
UPDATE nominal SET bopenvm = 250000, bopenvt = 250000 WHERE nglid = 901;
