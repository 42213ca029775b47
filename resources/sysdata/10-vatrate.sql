-- Sales-tax types a chart row of bands 1 to 4 may carry, per country:
-- S taxable, E exempt. Only S and E are offered, because the chart keeps no
-- other code: a code of its own for a country would be turned into E.
INSERT INTO vatrate (country, type) VALUES ('AUS', 'S');
INSERT INTO vatrate (country, type) VALUES ('AUS', 'E');
INSERT INTO vatrate (country, type) VALUES ('GB', 'S');
INSERT INTO vatrate (country, type) VALUES ('GB', 'E');
INSERT INTO vatrate (country, type) VALUES ('NZ', 'S');
INSERT INTO vatrate (country, type) VALUES ('NZ', 'E');
