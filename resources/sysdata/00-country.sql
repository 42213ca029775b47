-- Country words and tax rates.
INSERT INTO country (country, gst, gstrate, rations, hectares, ha) VALUES ('AUS', 'GST', 10, 'Rations', 'hectares', 'ha');
INSERT INTO country (country, gst, gstrate, rations, hectares, ha) VALUES ('GB', 'VAT', 20, 'Feed', 'hectares', 'ha');
INSERT INTO country (country, gst, gstrate, rations, hectares, ha) VALUES ('NZ', 'GST', 15, 'Rations', 'hectares', 'ha');
