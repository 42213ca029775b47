-- Country words and the sales-tax rate, one row per country code. The tax
-- word names chart row 2 ("GST account") at every start; the rations word
-- labels the rations movements; hectares and ha label areas.
INSERT INTO country (country, gst, gstrate, rations, hectares, ha) VALUES ('AUS', 'GST', 10, 'Rations', 'hectares', 'ha');
INSERT INTO country (country, gst, gstrate, rations, hectares, ha) VALUES ('GB', 'VAT', 20, 'Feed', 'hectares', 'ha');
INSERT INTO country (country, gst, gstrate, rations, hectares, ha) VALUES ('NZ', 'GST', 15, 'Rations', 'hectares', 'ha');
