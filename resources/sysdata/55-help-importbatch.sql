-- Help page of the import batch; the British table takes it as it stands, since no wording differs.
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (58, 'Importing the AUTOENTRY files', 335, 'Import data', 135, 0,
'IMPORT DATA (THE AUTOENTRY FILES)

Tools, Import data fills the plan that is open from comma-delimited files in the AUTOENTRY folder of the program folder: the business details, the sizes, prices and yields of crops, land and other assets, opening balances and the base-year cashflow. It makes no cashflow rows, enterprises, trading accounts or plan years: the files name those that exist, by their ids.

The files, each optional, are comma-delimited text (UTF-8 or Windows), one record per line with exactly the fields listed, and no heading line (a heading line is read as data and refused):
- busname.csv: business name, start date of the base year (day/month/year), opening bank balance, wool fibre diameter. The last line counts.
- crops.csv: name, enterprise id, then three columns not read, type (not read), yield per hectare, sale price per unit, hectares. One line per enterprise. The hectares become the size of the crop or pasture enterprise in every plan year; the yield and price become its base-year figures.
- land.csv: name, cashflow row id (an asset row), two columns not read, price per hectare, hectares, purchase date. Each line adds a land holding.
- plant.csv, structures.csv, vehicles.csv, water.csv: name, cashflow row id (an asset row), two columns not read, purchase price, purchase date, depreciation method (S straight line, D diminishing value, blank for S), rate in percent from 0 to 100. Each line with a price adds an asset; its years are 100 divided by the rate, at most 99. A line with no price is passed over.
- NCL.csv: name, cashflow row id, two columns not read, opening balance. One line per row. Sets both opening values of the row.
- cashentry.csv: name, cashflow row id, band, two columns not read, then the amounts of months 1 to 12 in whole units. A band of 3 or more writes the months as budget lines of the row; a band of 1 or 2 splits sales and purchases over the trading account or the enterprises, as the cashflow import does. It replaces every budget line and trading movement of every plan year; the capital lines of assets stay.

A file that is not text, or larger than such a file holds (busname.csv 0.1 MB; crops.csv, land.csv and NCL.csv 4 MB; the others 16 MB), is refused before it is read. Every line is read and checked first. Numbers may carry thousands separators and a currency sign. A line that does not fit (too few or too many fields, a quotation mark not closed on its line, a number or date that does not read, a number outside its field''s range, a negative price, yield, area or fibre diameter, a fraction where a whole number belongs, an enterprise or row that does not exist or is given twice, a row that is not an asset row, a method or rate out of range, a start date other than the plan''s while the plan holds data of its years) stops the import with a message naming the file, the line and the field, and nothing is changed. Then one question says what each file replaces or adds, counting the lines that go and those that come; No changes nothing. Yes posts everything at once, brings the trading accounts up to date and writes the base year to EXPORT\CFFY.csv; a closing message gives, per file, the lines posted, the files not found and the ids skipped.

Watch for:
- Running it twice adds the land and assets twice; the sizes, prices, balances and cashflow are replaced.
- A file that is missing changes nothing of its kind; without cashentry.csv the budget lines and movements stay as they are. An empty cashentry.csv, or one without an amount in any month, is refused, since it would delete the cashflow with nothing in its place.
- The demonstration farm ships with a set of files in AUTOENTRY; they are laid only into a program folder that has no AUTOENTRY folder.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname)
  SELECT docid, chead, norder, chead2, norder2, mmenu, dname FROM docu WHERE docid = 58;
