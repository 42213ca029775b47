-- Screen-help pages (docu: every country but GB; docugbr: the British wording)
-- and concept pages. Page numbers are the ones the screens ask for.
-- Each statement ends with a semicolon at the end of its last line only.

-- docu
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (1, 'Setting up: business details', 10, 'Business details', 30, 0,
'BUSINESS DETAILS

This screen holds who the business is and when its plan starts. Fill it in first: every other screen works from the start of the base year entered here.

Business name: shown in the title bar of the main window, so you can always see which data set is open. Use the trading name you want on the reports.
Address, Phone and Fax: for your own records and the report headings. Phone and fax take digits only.
ABN: the Australian Business Number, eleven digits, stored with the spaces between its groups (99 999 999 999). A New Zealand business may leave it empty or keep another reference here.
Start of base year: the first day of the first plan year. Every plan year starts on this day and month, and month 1 of every cashflow is this month. Most Australian farm businesses use 1 July, the start of the financial year; New Zealand farms often use 1 June or 1 April.
Opening bank balance: the balance of the farm working account on the start date, in whole dollars. Enter an overdrawn account as a negative amount. The cashflow of the base year runs from this figure, and the interest calculation charges or pays on it.

Watch for:
- The start date can be changed only while nothing is entered for any plan year: no enterprises, budget lines, trading entries or paddock use, and no land, assets, loans or adjustments. Only figures count: opening the set-up screens without entering any leaves the date free. After that the plan years are fixed; check the date before you go on.
- An empty or impossible start date is refused when you leave; correct it first.
- The base year is the calendar year in which the start date falls; it is set again every time you leave this screen.
- There is no Save button: what you type is kept when you leave with Exit or the close box.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (2, 'Setting up: paddocks', 20, 'Paddocks', 270, 0,
'PADDOCKS

The paddock register lists every paddock of the farm with its size. Crop and pasture enterprises get their area from the paddocks you allocate to them each year on the Select paddocks screen, so enter the register before you allocate.

Name: a name you will recognise in lists and the crop rotation report. A new row starts as "<< New paddock >>"; type over it.
Hectares: the total area.
Usable area: the area that can actually be cropped or grazed, after tracks, dams, trees and waste. This is the area used everywhere else: gross margins per hectare, enterprise areas and rotations. It cannot be more than the total; a larger figure is cut back to the total.
DSE rating/ha: the number of dry sheep equivalents a hectare can carry (its grazing capacity). The enterprise report uses it for gross margin per DSE.
Soil and Comments: free notes, for example soil type, pH, drainage or the last lime application.

Press the down arrow on the last name to add a paddock. Save keeps your changes, Reject undoes them. Preview, Print and Pdf give a list of the register with its totals.

Watch for:
- A paddock that is allocated to an enterprise in any year, or used by gross-margin lines by paddock, trading movements or the crop rotation, is in use and cannot be deleted; take it out of those first.
- Keep the usable areas honest: they drive every per-hectare figure in the plan.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (3, 'Setting up: enterprises', 30, 'Create enterprises', 60, 0,
'CREATE ENTERPRISES

An enterprise is one line of business of the farm: a crop (wheat, barley, canola), a pasture, a breeding livestock enterprise (a self-replacing ewe flock, a cow-calf herd), a trading livestock enterprise (steers bought to finish) or any other enterprise (contracting, agistment, farm tourism). Gross margins, trading accounts and reports are all kept per enterprise.

The upper list, "Add Enterprises to list", is the master list:
Enterprise name: press the down arrow on the last name for a new enterprise and type its name.
Type: C crop, P pasture, B breeding livestock, T trading livestock, O other. The type decides which screens and reports the enterprise appears on, so choose it with care.

The lower list, "Select enterprises used each year", shows the enterprises for the year chosen in Year:
Used: Y when the enterprise runs in that year. Click the cell to turn it over.
Number or Ha: the average number of head carried over the year for livestock, or the area of a crop.
DSE: the dry sheep equivalents per head of a breeding enterprise.

Watch for:
- An enterprise that still has budget lines, trading movements or transfers, paddock allocations or a trading account cannot be deleted; the message says what it still has.
- A plan year exists only while at least one enterprise is marked Used in it; a year with none is dropped when you leave, unless it still holds budget lines or trading entries (you are told so).
- Use "Select enterprises used each year" to add plan years and enter head numbers, sale prices and yields.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (4, 'Setting up: enterprises for each year', 40, 'Select enterprises used each year', 340, 0,
'SELECT ENTERPRISES USED EACH YEAR

This screen lays out the plan years. For each year you mark which enterprises run and how big the livestock enterprises are.

Edit year: the plan year shown. The first two plan years are created for you when the business has none.
Add another year: adds the year after the last one, with the enterprises marked Used. Its trading accounts open with what the year before closed with, so its balance sheet starts where the last one ended. A plan can run for up to ten years.
Used: Y when the enterprise runs in that year; click the cell to change it.
Ave. Number: the average number of head carried over the year (livestock only). Gross margins per head and the stock reconciliation rely on it.
DSE: dry sheep equivalents per head, a measure of feed demand (for example about 1.5 for a ewe with lamb, 8 to 10 for a cow with calf).
Sale price and Yield: shown for the base year only. Enter each crop''s expected yield per hectare and its price per unit: they value the harvest in the crop trading account.

When you leave, years without any used enterprise are dropped, the base year of every enterprise is set, and the trading accounts of every year are rebuilt.

Watch for:
- Enterprises are created, renamed and deleted on "Create enterprises", not here.
- Check the later years as well as the base year: the copy of the base year only fills years that exist.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (5, 'Setting up: cashflow rows', 50, 'Cashflow rows', 40, 0,
'CASHFLOW ROWS

The cashflow rows (the chart of accounts) are the lines every amount of the plan is posted to. They are grouped in twelve bands: Sales, Purchases, Miscellaneous revenue and Overheads make up the profit and loss; Trading accounts, Other current assets, Non-current assets, Current liabilities, Non-current liabilities and Business capital the balance sheet; Private income and Private expenses the owners'' drawings.

Press a band button to see its rows.
Ledger: the row''s name, unique in the chart, at most 20 characters. Use names that match your accounts, for example "Fertiliser", "Fuel and oil", "Wool sales".
Shortcut: up to six letters you can type in the gross margin grids in place of the name (for example FERT). Leave it empty if you do not need one.
GST type: S when the row carries GST, E when it is exempt or outside the GST system. Wages, interest, bank charges and most rates are exempt; fuel, fertiliser, chemicals and repairs are taxable. The GST calculation counts only S rows.
Quantity: Y when lines on the row carry a quantity (tonnes, head).

Use the down arrow on the last row for a new row, Save to keep it, the arrows to move rows up or down in the reports.

Watch for:
- Rows 1 (capital account) and 2 (GST account) are fixed and cannot be renamed.
- A row that anything still uses cannot be deleted: budget lines, trading movements and accounts, enterprises, assets, adjustments, cost allocations, loans and nominated settings. The message says what uses it. A deleted row''s number is never given to a new row.
- The sales and purchase rows of livestock and produce are linked to their trading accounts on "Setup trading accounts".');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (6, 'Setting up: interest and tax rows', 60, 'Nominate some specific cashflow rows', 210, 0,
'NOMINATE SOME SPECIFIC CASHFLOW ROWS

Some calculations need to know which cashflow rows play a special part and which rates apply. Set them here once the cashflow rows exist.

Farm loan interest, Financial interest # 3 to # 5: the overhead rows that hold interest on loans. The profit and loss and the ratios count them as finance costs.
Overdraft interest and its Interest rate: the program calculates interest on a negative bank balance month by month at this rate and posts it to this row.
Bank interest received and its Interest rate: interest earned on a positive balance, posted to this miscellaneous revenue row.
Tax paid and Month paid: the row that carries income tax and the month of the plan year it is paid in. The tax of each year after the base year is posted there.
Tax refund: the private income row for refunds.
Yearly increase in asset replacement costs and Inflation rate: with a rate above 0 the program works out what the farm''s plant and buildings would cost to replace each year.
Include replacement costs in Cashflow and Risk Analysis: Yes puts the yearly increase in replacement costs in place of depreciation in profit, a stricter test of whether the business is sustaining its capital. Only then does the row for the yearly increase hold a replacement fund on the balance sheet; with No it is an ordinary current asset row like any other.
Business structure: Company taxes profit at the flat Company tax rate; Partnership uses the five tax brackets (from, to, tax at the floor, marginal rate %).
Using income averaging and Five year average: for primary producer income averaging; kept for reference, no calculation uses them.
Land: click Y/N to mark the non-current asset rows that hold land, which is not depreciated. Changing a row''s Land flag also sets its tax type (E for land, S otherwise).

Watch for:
- "Remove" clears a choice (and its rate).
- Rates are percentages per year, for example 9.5.
- Changes are kept when you leave; there is no Save button.
- Tax brackets must rise from one to the next and rates cannot be negative; otherwise a message says what to correct and the screen stays open. A scale of fewer brackets leaves the last ones at 0: clear the ceiling of its last bracket and the brackets after it are emptied. An empty bracket is never used for the tax.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (7, 'Opening balance sheet: trading accounts', 70, 'Setup trading accounts', 360, 0,
'SETUP TRADING ACCOUNTS

A trading account follows the stock of one livestock enterprise, or the produce of a crop or pasture, through the year: opening stock, purchases, births or harvest, sales, deaths or wastage, rations and closing stock. The difference between what the stock is worth and what it cost is the trading profit. This screen sets up each account and its opening stock at the start of the base year.

Trading account: a cashflow row of the Trading accounts band; choose the one to set up.
Type: L for livestock, P for produce.
Sales code and Purchase code: the sales and purchases rows through which this stock is sold and bought.
Enterprise: the enterprise that owns the account.
Other income: for livestock, the row for other income of the enterprise (for example wool).
Subclasses: the classes of stock or produce inside the account, for example ewes, rams, ewe hoggets, wether lambs; or wheat in store. For each give the opening Quantity and the management value per unit (Av.) or the Total; the other is worked out. The taxation value per unit and Total are entered the same way beside them (a new subclass starts at 0). Saving keeps a taxation closing average entered on the closing values screen.
Save needs the type L or P. While you edit, the Trading account list is locked: Save or Reject first. Delete marks the subclass selected for deletion (the account''s first subclass cannot be deleted); it is final and is stored when you leave the screen, whether or not you save. Delete is offered while you edit too, in the place of Exit. A new subclass has taken its number for good, so Reject is hidden until you save it. Remove beside the sales or purchase row is stored at once.
Leaving the screen moves each sale and purchase movement to its account''s present sales or purchase row; when an account has no such row, its movements keep their row and you are told how many and on which accounts.

Watch for:
- Set up the trading accounts before entering livestock or crop movements: those screens need the subclasses.
- Value opening stock realistically (current market value less selling costs is a common basis); the trading profit of the base year depends on it.
- A subclass deleted here takes no part in any figure any more, and neither do its movements: move them to another subclass first.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (8, 'Opening balance sheet: land', 80, 'Land on opening balance sheet', 140, 0,
'LAND ON OPENING BALANCE SHEET

Enter here the land the business owns at the start of the base year. Each parcel is one row on a land cashflow row (a non-current asset row marked as land on "Nominate some specific cashflow rows").

Name: the parcel''s name, for example the title or the block name.
Hectares: whole hectares.
Price per hectare: in whole dollars, excluding GST.
Date: the purchase date, which must lie before the start of the base year; a later date is refused and set to the day before the start.

The parcel''s value is hectares times price per hectare. Land is not depreciated: it stays at this value until it is revalued on "Land revaluation" or sold on "Sale of land".

Use the down arrow on the last row for a new parcel; Save keeps every parcel of the land row shown, Reject undoes the changes. Save refuses a parcel with 0 hectares, a price of 0 or no date and names it, so no parcel is dropped unseen. Delete (not offered for a parcel that has been sold, nor while a new parcel waits for Save or Reject) marks the parcel, which goes when you leave the screen; it is offered while you edit too. Leaving also works out the depreciation figures again.

Watch for:
- If the screen says land rows have not been set up, mark a non-current asset row as land first.
- Use a consistent basis for land values (purchase price or a recent valuation); the balance sheet, equity and the return on capital depend on it.
- Land bought during the plan goes on "Land purchases", not here.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (9, 'Opening balance sheet: plant, buildings', 90, 'Non-current assets (opening)', 250, 0,
'NON-CURRENT ASSETS ON OPENING BALANCE SHEET

Enter the plant, machinery, vehicles, buildings and improvements the business owns at the start of the base year, other than land. Each asset belongs to a non-current asset cashflow row (for example "Plant and machinery").

Name and Description: what the asset is, for example "Header" and its serial number.
Price: the purchase price in whole dollars, excluding GST.
Date: the purchase date, before the start of the base year.
Type, Years and Rate under "Management": the management depreciation method (S straight line, D diminishing value), the life in years and the yearly rate. Straight line writes off the same amount each year; diminishing value a percentage of the remaining value. Years and rate go together: typing the years sets the rate to 100 divided by the years (8 years gives 12.5 %), typing a rate sets the years. The Type, Years and Rate under "Taxation" are entered the same way beside them; Save writes only the lines you changed, so taxation settings typed or imported stay as they are. Years take at most 99.

Import data reads an asset register from a spreadsheet (see "Import asset register"), but only while no asset has been entered, and only while nothing typed waits for Save or Reject.
Save refuses an asset without a purchase date; a date on or after the start of the base year is set back to the day before it. Reject gives a line never saved its new name and the default date again. Delete (not offered for an asset that has been sold, nor while a new line waits for Save or Reject) marks the asset; it is removed when you leave the screen. While you edit, Delete stands in the place of Exit. Leaving also works out the depreciation again.

Watch for:
- The depreciation you set here is a cost in every year''s profit; a realistic life (for example 10 to 15 years for tractors) gives a realistic profit.
- If replacement costs are switched on, the program also tracks what each asset would cost to replace.
- Assets bought during the plan go on "Non-current asset purchases".');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (10, 'Opening balance sheet: other items', 100, 'Opening balances', 260, 0,
'OPENING BALANCES

This screen holds the value at the start of the base year of every balance sheet row not covered by its own screen: other current assets (debtors, prepayments, shares, deposits), current liabilities (creditors, tax owing, short-term loans), non-current liabilities (term loans, family loans) and business capital.

Choose the band, then enter each row''s opening value in whole dollars. Enter assets at their value and liabilities at the amount owed, both as positive figures: the band decides which side of the balance sheet they fall on.

Import data reads the values from a trial balance workbook (see "Import opening balance sheet values") and then shows the stored values of all four bands. It is offered only while no typed amount waits for Save or Reject, so nothing you typed is replaced unseen.
Save writes the band shown, the same amount on the management and the taxation basis. The capital account is not listed, nor, while replacement costs are included in the cashflow, the row nominated for the yearly increase in replacement costs (the program keeps that fund itself); otherwise that row is an ordinary current asset and is listed.

Watch for:
- Land, plant and machinery, and livestock and produce on hand have their own opening screens; the opening bank balance is on Business details.
- The opening balance sheet is the starting point of every later balance sheet. Take the figures from the last set of accounts or a bank statement of the same date, so that the balance sheet balances.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (11, 'Gross margins: the value list', 110, 'Values for use in Gross Margins', 380, 0,
'VALUES FOR USE IN GROSS MARGINS

The value list is your own price list: the prices of products you sell and the costs of inputs you buy, per unit, grouped by type (for example fertilisers, chemicals, seed, wool, grain). In any gross margin grid you can right-click the Description cell to pick a value: the line then takes the description and price in one step.

Inventory type: the group shown, for example crop inputs and produce, animals, or other. The crop, pasture and paddock screens offer the first kind, the livestock screen the animals, the other-enterprise screen the third.
Name: what appears as the line description, for example "Urea" or "MAP". Press the down arrow on the last row for a new value.
Value / item: the price per unit, excluding GST. If you have a price that includes GST, right-click the cell to take the GST out (each right-click takes it out once more, so click once only).
Units: the unit the price is quoted in (tonne, litre, kg, head), shown beside the name in the pick-list.

"List values for Gross Margins" on the Reports menu prints the list of one type.

Watch for:
- Prices here are only a starting point: changing a value later does not change the gross margin lines already entered.
- Keep the units consistent with the quantities you enter in the grids (a price per tonne needs a quantity in tonnes).
- Delete asks first and removes the value for good once you leave the screen; a value marked as in use offers no Delete. A new line still named "<<< New name >>>" is dropped when you leave, and a name left empty is refused at Save.
- Review the list each season; stale prices are the commonest cause of an unrealistic budget.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (12, 'Getting started: a new business', 120, 'New business', 200, 0,
'NEW BUSINESS

This screen clears the current data set so that you can start planning another business in the same program folder. It is the only screen that removes a whole plan, so make a backup first (File, "Backup (quick) current data to Hard disk").

Retain Chart of Accounts: tick it to keep your cashflow rows (with their opening values cleared) and the nominated interest and tax rows, which saves setting them up again for a similar business. Leave it empty to cut the chart back to the capital account and the GST account.

Create new business: you are asked to confirm (and, when your changes have not been backed up, offered the quick backup first); then the business record is reset to "New business" with a 1 July start in the current year, and the enterprises, paddocks, budget lines, trading accounts, assets, adjustments and scenarios (except "Original") are emptied. The reset is done as a whole or not at all: if anything fails, a message says so and the data is left as it was. "New business created" shows only when it is done.

Watch for:
- Nothing can be undone after the reset except by retrieving a backup.
- The tax brackets and the value list are kept; loans and their schedules are cleared with the rest.
- Next steps for the new business: Business details (name and start of the base year), Cashflow rows, Nominate some specific cashflow rows, Create enterprises, then Select enterprises used each year.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (13, 'Setting up: paddocks for each year', 130, 'Select paddocks', 350, 0,
'SELECT PADDOCKS

This screen allocates paddocks to crop and pasture enterprises, one plan year at a time. The area of a crop or pasture enterprise in a year is the sum of the usable areas of the paddocks allocated to it; every per-hectare figure of its gross margin and trading account is multiplied by that area.

Year: the plan year being allocated.
Enterprise: the crop or pasture enterprise you are allocating to (only enterprises marked Used in that year are offered).
The grid lists every paddock with its usable size. Click the Used column of a paddock to give it to the chosen enterprise; click again to take it away. Paddocks of the chosen enterprise show green, those of another enterprise of the same kind pale blue. The box below shows the chosen enterprise''s total area for the year.

Leaving the screen saves the allocation and sets the size of each crop that has paddocks allocated to their usable total; sizes typed on "Enterprise sizes" stay where no paddock is allocated.

Watch for:
- A paddock serves one enterprise in a year. For double cropping or a pasture grazed after a crop, allocate it to the main enterprise and enter the other''s size on "Enterprise sizes".
- If you do not keep a paddock register, enter the sizes on "Enterprise sizes" instead.
- Allocating the same paddocks over several years builds the crop rotation report.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (15, 'Movements: crops and pastures; backups', 140, 'Crop movements; Backup; Delete folder', 80, 0,
'This page serves three screens.

CROPPING MOVEMENTS (and PASTURE MOVEMENTS)
Records what happens to the produce of a crop or pasture enterprise in a plan year, through its trading account.
Year and Enterprise: the plan year and the crop shown.
Movements: sales, purchases, wastage and seed used. Enter a yield per hectare and a price per unit; the value is yield x price x the enterprise''s hectares for the year. Seed used is charged to a cashflow row you choose; charged to a private expense row (for example drawings) it is no cost in profit but one of the private expenses on the balance sheet. Sales and purchases are also cash in their month. A typed value stays when you pass through the other cells with Tab: a cell works the line out again only when you type in it.
Fed out: produce fed to a livestock enterprise (for example barley to a feedlot); it leaves the crop''s account at its value.
Transfers: allocate the year''s harvest to subclasses (for example grain to store) or move produce between subclasses.
Save writes the lines you changed on the page shown; while you edit, the Year and Enterprise lists and the page buttons are locked, so Save or Reject first. Save refuses a movement line without a subclass, a fed-out quantity without the subclass it is fed from or the livestock enterprise it goes to, and a transfer without its FROM or its TO, naming the line; your lines stay on the screen. Right-click the first cell of a line to delete it; the delete is stored at once. Month offers the twelve months; a seed-used line keeps the row it is charged to unless you pick another.
The quantities use the hectares to two decimals, as the values do (3 t/ha on 40.6 ha is 121.8 t). Leaving the screen recalculates every trading account; if that fails you are told why, your saved lines stay and the next exit tries again.
Watch for: set up the trading account and its subclasses first; check the enterprise''s area for the year.

BACKUP DATA TO HARD DISK
Copies the current data set into a backup folder inside the program folder. Pick the folder and press "Backup data". If you retrieved your data from another folder, you are warned when you pick a different one. Back up before every large change and at the end of each session; "Create a backup folder" makes new folders.

DELETE A DATA FOLDER
Deletes a backup folder you pick and the backup it holds. Pick the folder, press "Delete folder" and answer Yes to the question that names it; No keeps everything. Only the backup''s own files are deleted: if the folder also holds files of yours (a letter, a spreadsheet), they and the folder are kept and the message lists them. The current data and the demonstration set are never offered, and deleting the folder your data came from does not change the data. When the last folder goes the screen closes. A deleted backup cannot be recovered.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (16, 'Closing values: produce; retrieve', 150, 'Produce closing values; Retrieve data', 280, 0,
'This page serves two screens.

PRODUCE TRADING ACCOUNT CLOSING VALUES
Sets the value of the produce on hand at the end of a plan year for a crop or pasture enterprise.
Year and Enterprise: the account-year shown.
The screen shows the year''s trading schedule: opening stock, purchases, transfers in, harvest, sales, wastage, seed used, transfers out and closing stock.
Average closing value: for each subclass, the value per unit of the produce on hand at the end of the year, on the management basis (market value) and the taxation basis. From these the closing value and the trading profit of the account are worked out. A later year left without an average of its own takes the year before''s when the movements are next recalculated, and keeps it as its own from then on: change it there if that year''s prices differ.
Harvest and its average value are held here too. The harvest takes three decimals, up to 9,999,999.999. When the harvest is allocated to subclasses by transfers on the movements screen, the harvest shown is the quantity allocated and cannot be typed.
Save stores the averages of the basis shown (Management values or Taxation values) and the account''s average of that basis, shown in the "Ave closing value" boxes (management, taxation) below; the other basis keeps its stored average. The average closing value takes two decimals. While you edit, the Year and Enterprise lists and the two basis buttons are locked: Save or Reject first.
Watch for: a high closing value flatters the year''s profit and lowers the next year''s; value stock on hand at a realistic net price. Later years take up new values when the movements are next recalculated.

RETRIEVE DATA FROM HARD DISK
Replaces the current data with the copy held in a backup folder. Answer YES to "Have you made a backup of your current data ?" (NO closes nothing but leaves only Exit), pick the folder (DEMOBKUP holds the demonstration data) and press "Retrieve data". The backup is checked first: a folder without data gives "This folder contains no data", and damaged data, or data of a version this program does not know or a newer program wrote, are refused; the current data stay as they were. A question then names the folder, the business and the version it holds; No changes nothing.
On Yes your current data are saved into a new backup folder named SAFETY with the date and time, so a mistaken retrieve can be reversed by retrieving that folder. Data of an older version are brought up to date on the way in. Your other files in the data folder stay. The retrieved data remember the folder they came from (the quick backup offers it first) and keep the country and the hub mode the program is using. The screen cannot be closed while the retrieve runs; "Backup restored to CURRENT data" shows when it is done. If a step fails, the message says which, and the current data are as they were; a full disk is named as such, so free some space and retrieve again.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (17, 'Closing values: livestock; new folder', 160, 'Livestock closing values; Backup folder', 170, 0,
'This page serves two screens.

LIVESTOCK TRADING ACCOUNT CLOSING VALUES
Sets the value of the livestock on hand at the end of a plan year for a breeding or trading enterprise.
Year and Enterprise: the account-year shown.
The screen shows the year''s numbers: opening, purchases, transfers in, births, sales, deaths, rations, transfers out and closing.
Average closing value: for each subclass (ewes, lambs, steers ...) the value per head at the end of the year, on the management basis (market value less selling costs) and the taxation basis. A later year left without an average of its own takes the year before''s when the movements are next recalculated, and keeps it as its own from then on: change it there if that year''s prices differ.
Births and their average value are entered here, births in whole head up to 9,999,999; the births must also be allocated to subclasses on the movements screen. Once they are allocated by transfers, the births shown are the number allocated and cannot be typed.
Save stores the averages of the basis shown (Management values or Taxation values) and the account''s average of that basis, shown in the "Ave closing value" boxes (management, taxation) below; the other basis keeps its stored average. The average closing value takes two decimals. While you edit, the Year and Enterprise lists and the two basis buttons are locked: Save or Reject first.
Watch for: the trading profit is closing value minus opening value plus sales minus purchases; an optimistic closing value overstates profit. Use the same basis every year.

CREATE A BACKUP FOLDER
Makes a new, empty backup folder in the program folder for later backups. Type the name and press "Create backup folder"; "Folder created" shows when it is made.
Naming the folder: use capital letters, numbers, spaces and the characters - + # & ( ). Letters are turned to capitals and blanks around the name dropped. Dots, underscores, slashes, quotes and characters such as ! $ % * are refused, as are the names of the program''s own folders (DATA, SYSDATA, EXPORT, REPORTS, BMPS, INPUT, OUTPUT, BIN, AUTOENTRY, DEMO, DEMOBKUP and the like) and names already in use.
A name that says what and when helps later, for example "SMITH 2025 BUDGET" or "BEFORE IMPORT".');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (18, 'Gross margins: enterprises', 170, 'Gross margins (all enterprise types)', 110, 0,
'GROSS MARGINS

A gross margin is an enterprise''s income less its direct (variable) costs, before overheads. These screens hold the budget lines of one enterprise in one plan year; the crop, pasture, livestock and other-enterprise screens all work the same way.

Year and Enterprise: the plan year and enterprise shown. Both are locked while you have unsaved changes. The list offers the enterprises marked as used that year; when the type has no enterprise in the year the grid is hidden.
Short cut: type a row''s shortcut (upper or lower case) and leave the cell: Band and Ledger fill in and the cursor moves to Description. The shortcut must be typed in full; a shortcut of a row outside a gross margin (a trading account, an asset) is refused with a message and the line''s row is cleared.
Band: narrows the Ledger list to one band (ALL: sales, purchases, miscellaneous revenue and overheads). Choosing a band clears the line''s row but is not a change by itself.
Ledger: the cashflow row the line is posted to. Rows a trading account owns are not offered on most screens.
Description: what the line is, for example "Urea 80 kg/ha". Right-click it to open the value list beside the hint: pick a value and the line takes its name and price, and the total is the quantity (as it was when you opened the list) times that price.
Quantity, $ and Total: enter the quantity and the price and the total follows, rounded to whole units; type a total instead and the price is worked out from it. A total needs a quantity: on a line with quantity 0 a typed total becomes 0. A cell works the line out again only when you type in it, even the figure it already shows (a quantity of 2.5 shows as 3, and typing 3 makes it 3): passing through Quantity or $ with Tab or a click keeps a typed total. For crops and pastures the quantity is per hectare and the total is for the whole enterprise (quantity x price x area); for livestock the quantity is the number of head.
Month: when the cash moves: a month, a quarter (Qtr-, months 1, 4, 7, 10 and so on) or "All mths". A quarterly or monthly line is the amount each time, so its yearly value is four or twelve times the total. A line saved with no month is stored as the first month of the year.

The up and down arrows move to the line above or below, also while you are typing in a cell. New lines: press the down arrow on the last line. A new line is not a change until you type in it.
Save writes the lines of the enterprise and year shown; a line without a ledger row is not saved. Reject brings the lines back as last saved and drops lines never saved.
Delete (or a right-click on Short cut) asks first and takes the line off the screen; it is removed for good when you leave with Exit. A deletion is not undone by Reject.

Crops and pastures: the box beside the choosers shows the enterprise''s area in the year shown: the usable area of its paddocks that year, else its size for the year. Each line is priced with its own year''s area, and a line entered on "Gross margins by paddocks" with its paddock''s usable area, so retyping its price keeps the paddock''s amount. Such a line keeps its paddock when saved here. The pasture screen''s Ledger list also offers the sales and purchase rows of trading accounts.
Livestock: Opening number and Closing number are the head the enterprise''s trading account starts and ends the year shown with, as the last trading recalculation left them (0 when the enterprise has no account or the account has no figures that year). The number of animals is a whole number; a stored fraction is kept unless you edit that line.
Gross margins by paddocks (paddock-mode enterprise hub): the lines of one paddock in one year, quantities per hectare times the paddock''s usable area. The paddock shown first is the first allocated in the year; new lines go to the enterprise using the paddock that year, while lines entered before keep their enterprise. Lines entered here show on the crop and pasture screens; lines entered there without a paddock do not show here.

Watch for:
- Overdraft interest and interest received are worked out month by month for every year after the base year: a one-month line on those rows is refused at Save (use a quarterly or "All mths" timing).
- The value list''s prices exclude GST; a picked value fills the line with that price as it stands.
- Livestock sales and purchases of stock belong on the movements screen, not here.
- Check timing: it decides the bank balance and the interest.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (19, 'Non enterprise income and costs', 180, 'Non enterprise income and costs', 220, 0,
'NON ENTERPRISE INCOME AND COSTS

This screen holds the budget lines of a plan year that belong to no enterprise: overheads (rates, insurance, repairs to the house and sheds, accountancy, electricity, administration), miscellaneous revenue (off-farm contracting, rebates), movements in other assets and liabilities (loan repayments, new borrowing), business capital, and private income and expenses (drawings, personal tax, school fees). Lines entered on the cash-by-month screen are listed here too.

Year: the plan year shown; locked while you have unsaved changes.
Short cut: type a row''s shortcut in full and leave the cell to fill Band and Ledger. Trading accounts and non-current assets cannot be used here and are refused with a message.
Band: narrows the Ledger list to one band of the eleven offered (ALL for every band); choosing one clears the line''s row.
Ledger: the cashflow row the line is posted to.
Description: what the line is.
Total $: the amount, taken exactly as you type it (a negative amount is allowed, for example new borrowing on a loan row).
Month: when it is paid or received: a month, a quarter or every month. A quarterly or monthly line is the amount each time. A line saved with no month is stored as the first month.
Quantity and Ave: a working aid only. Quantity x Ave fills the total without rounding (3 x 2.50 gives 7.50); neither figure is saved, so both show 0 when the screen is opened again.

The up and down arrows move to the line above or below, also while you are typing in a cell. New lines: press the down arrow on the last line. Save writes the year''s lines (a line without a ledger row is not saved); Reject brings them back as last saved. Delete asks first and takes the line off the screen; it is removed for good when you leave with Exit.

Watch for:
- Overdraft interest and interest received are worked out month by month for every year after the base year. Those monthly lines are not shown, and a one-month line on those rows is refused at Save; a quarterly or "All mths" line there, or any line in the base year, is yours to keep.
- Asset and land purchases and sales have their own screens and appear in the cashflow from there; they are not listed here.
- Keep private drawings realistic: they often decide whether the plan is viable.
- Amounts exclude GST.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (20, 'Plan: land purchases', 190, 'Land purchases', 150, 0,
'LAND PURCHASES

Plan the purchase of land during the plan years. Each parcel is a row on a land cashflow row.

Name: the parcel''s name.
Hectares: whole hectares.
Price per hectare: whole dollars, excluding GST.
Date: the purchase date, from the first day of the base year to the last day of the last plan year. The payment falls in the plan year and month of that date (month 1 is the month the plan year starts).

Save refuses a parcel with 0 hectares or no date and names it; a parcel bought for nothing is kept, with a cashflow payment of 0. Delete (not offered for a parcel that has been sold, nor while a new parcel waits for Save or Reject) marks the parcel, while you edit too; it goes, with its cashflow payment, when you leave the screen.

Each purchase also creates a capital payment in the cashflow of its month, so the bank balance and interest show the effect of the purchase. The parcel joins the balance sheet from its purchase date.

Watch for:
- Purchase costs such as stamp duty and legal fees can be added to the price or entered as a separate non-enterprise line.
- How the purchase is financed (a new loan, capital introduced) has to be entered separately, for example as a non-current liability on "Non enterprise income and costs".
- Land held at the start goes on "Land on opening balance sheet".');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (21, 'Plan: sale of land', 200, 'Sale of land', 320, 0,
'SALE OF LAND

Plan the sale of land during the plan years. The screen lists every parcel of the chosen land row, held at the start or bought in the plan, with its hectares, purchase price per hectare and purchase date.

Sale price per hectare: whole dollars per hectare, excluding GST. Leave it at 0 for a parcel that is not sold.
Sale date: from the purchase date (or the first day of the base year, for land held at the start) to the last day of the last plan year; outside that the screen says the date is too early or too late. The receipt falls in the plan year and month of that date. Save refuses a price without a date; a date without a price is cleared, and a price set back to 0 cancels the sale and its receipt.

Each sale creates a capital receipt in the cashflow, and the profit or loss on sale (sale value less book value) appears in the year''s profit and loss. The parcel leaves the balance sheet from the sale date: its value shows on the land row''s "Less sales" line of that year.

Watch for:
- Selling costs (agent''s commission, legal fees) are best entered as a separate line so the net proceeds are clear.
- Consider capital gains tax on the sale; the plan does not calculate it.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (22, 'Plan: land revaluation', 210, 'Land revaluation', 160, 0,
'LAND REVALUATION

Record a new value for land during the plan, for example after a bank valuation. The screen lists every parcel of the chosen land row with its hectares, purchase price per hectare and date.

Revalued price per hectare: the new value per hectare in whole dollars.
Date: the date of the revaluation, from the purchase date (or the first day of the base year) to the last day of the last plan year. From the plan year of this date the balance sheet values the parcel at the revalued price instead of its purchase price, and the change shows on the land row''s "Revaluation" line. Save refuses a price without a date; a date without a price is cleared.

A revaluation is not cash and not profit: it changes the land value and the owners'' equity on the balance sheet only.

Watch for:
- Revalue on a sound basis (a formal valuation or recent sales of similar land); lenders will look at equity.
- Leave the price at 0 for parcels that are not revalued.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (23, 'Plan: buying plant and other assets', 220, 'Non-current asset purchases', 230, 0,
'NON-CURRENT ASSET PURCHASES

Plan the purchase of plant, machinery, vehicles, buildings and improvements during the plan years. Choose the non-current asset cashflow row, then add one row per asset.

Name and Serial number: what the asset is.
Price: in whole dollars, excluding GST.
Date: the purchase date, from the first day of the base year to the last day of the last plan year. The payment falls in the plan year and month of that date (month 1 is the month the plan year starts), and the GST on it is claimed in the GST calculation. A new row starts on the first day of the base year; Save refuses a row without a date and names it.
Type, Years and Rate, under "Management" and under "Taxation": the depreciation method (S straight line, D diminishing value), the life in years and the yearly rate. Typing the years sets the rate to 100 divided by the years, and the other way round.

Use the down arrow on the last row for a new asset; Save keeps every row of the cashflow row shown, Reject undoes changes, Delete (not offered for an asset that has been sold) marks the asset, which goes with its cashflow payment when you leave the screen; while you edit, Delete stands in the place of Exit. A new row you never typed in is not kept.

Watch for:
- A trade-in is best entered as the sale of the old asset on "Non-current asset sales" plus the full price of the new one.
- Finance (a hire purchase or a loan) must be entered separately as borrowing and repayments.
- Check the effect on the bank balance in the cashflow of the month of purchase.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (24, 'Plan: selling plant and other assets', 230, 'Non-current asset sales', 240, 0,
'NON-CURRENT ASSET SALES

Plan the sale of plant, machinery, vehicles and other non-current assets during the plan. Choose the non-current asset cashflow row; every asset of that row is listed, whether held at the start or bought in the plan, with its purchase price and date under "Purchase"; the sale columns stand under "Sale".

Sale value: in whole dollars, excluding GST. A value of 0 means the asset is not sold.
Sale date: from the purchase date (or the first day of the base year, for an asset held at the start) to the last day of the last plan year; outside that the screen says the date is too early or too late. The receipt falls in the plan year and month of that date. Save refuses a sale value without a date and names the asset; a date without a value is cleared, since the asset is not sold.

Each sale creates a capital receipt in the cashflow. The profit or loss on sale (sale value less written-down value) appears in the profit and loss of that year, and depreciation stops from the sale. On the balance sheet the written-down value at the sale shows on the row''s "Less sales" line.

Watch for:
- Assets are added on the purchase screens, not here.
- A sale value well above the written-down value means depreciation was too fast; consider the tax effect of the balancing adjustment.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (25, 'Movements: breeding livestock', 240, 'Livestock movements: breeding', 180, 0,
'LIVESTOCK MOVEMENTS AND TRANSFERS: BREEDING LIVESTOCK

Records, for one breeding enterprise and plan year, the movements of its stock through the trading account. Leaving the screen recalculates the trading accounts of every year.

Year and Enterprise: the enterprise-year shown.
Movements page, one line per movement:
- Ledger: Sales, Purchases, Deaths or Rations (stock killed for the house or station use, charged to a row you choose; charged to a private expense row such as drawings, rations are no cost in profit but one of the private expenses on the balance sheet).
- Subclass: the class of stock (ewes, rams, hoggets, lambs, cows, heifers ...).
- Description, No. animals, $/unit and Total: the number of head and the price per head; the total follows (or type the total and the price per head is worked out). A cell you pass through without changing it leaves the line as it is.
- Month: when the stock move and the cash comes in or goes out.
Transfers page: allocate the year''s births to subclasses (FROM "Births" TO, for example, "Ewe lambs") and move stock between subclasses as they age (ewe lambs to ewe hoggets, hoggets to ewes).

Watch for:
- Enter the births on the closing values screen and allocate all of them here; the trading account report warns when the numbers differ.
- Culls for age are sales of the older class; keep the flock structure realistic (replacement rate, mortality, weaning %).
- While you edit, the Year and Enterprise lists and the page buttons are locked: Save or Reject first. Save refuses a movement line without a subclass and a transfer of head without its FROM or its TO, naming the line; your lines stay on the screen to finish.
- Right-click a movement''s Ledger to delete it; the delete is stored at once. Set a transfer''s number to 0 to delete it: the value goes with it and the line is removed when you leave.
- Month offers the twelve months. A rations line keeps the row it is charged to unless you pick another from the list.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (26, 'Movements: trading livestock', 250, 'Livestock movements: trading', 190, 0,
'LIVESTOCK MOVEMENTS AND TRANSFERS: TRADING LIVESTOCK

Records, for one trading enterprise and plan year, the stock bought in, sold, dying and used, and the moves between subclasses. Leaving the screen recalculates the trading accounts of every year.

Year and Enterprise: the enterprise-year shown.
Movements page, one line per movement:
- Ledger: Purchases, Sales, Deaths or Rations.
- Subclass: the class of stock, for example store steers and finished steers.
- Description, No. animals, $/unit and Total: head and price per head; the total follows (or type the total and the price per head is worked out). A cell you pass through without changing it leaves the line as it is.
- Month: when the stock move (one of the twelve months); it also sets the month of the payment or receipt in the cashflow.
Transfers page: move stock from one subclass to another within the account, for example from store to finished as they gain weight. Save refuses a transfer of head without its FROM or its TO, naming the line. Set a transfer''s number to 0 to delete it.
While you edit, the Year and Enterprise lists and the page buttons are locked: Save or Reject first. Right-click a movement''s Ledger to delete it; the delete is stored at once.

Watch for:
- The margin of a trading enterprise is the difference between the buying and selling price, less deaths and direct costs; check the price per head at both ends carefully.
- Buying in one year and selling in the next leaves stock on hand at the year end: value it on the closing values screen.
- Stock coming from your own breeding enterprise are entered on "Transfers between trading accounts".');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (27, 'Movements: transfers between enterprises', 260, 'Transfers between trading accounts', 370, 0,
'TRANSFERS BETWEEN TRADING ACCOUNTS

Records livestock moved in a plan year from one livestock enterprise''s trading account to another''s, for example weaner steers from the breeding herd to the steer trading enterprise, or cull ewes to a prime lamb enterprise.

Year: the plan year of the transfers.
For each line choose the FROM enterprise and subclass, the TO enterprise and subclass, the number of head and the value (per head or in total).

The transfer takes the head and their value out of the first account and into the second, so it moves trading profit between enterprises: it is income for the breeder and a cost for the trader, without any cash. Leaving the screen recalculates every trading account.

Watch for:
- Use a fair market value at the time of transfer, otherwise one enterprise''s gross margin is flattered at the other''s expense.
- Moves between the subclasses of one enterprise are entered on the movements screen, not here.
- Enter the number of head before the value: a transfer of 0 head cannot carry a value, and such a line is removed when you leave the screen.
- Save refuses a line with head that lacks its FROM or TO subclass, or that names one subclass on both sides, and says which row. A line with nothing chosen is not stored.
- While you edit, the Year list is locked: Save or Reject first. Right-click the FROM enterprise to delete a line; the delete is stored at once.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (28, 'Enterprise sizes, adjustments and loans', 270, 'Enterprise sizes; Adjustments; Loans', 90, 0,
'This page serves three screens.

ENTERPRISE SIZES
The area of every crop and pasture enterprise in every plan year, in whole hectares. It is used for an enterprise with no paddocks allocated that year, so a business that does not keep a paddock register can budget per hectare. "Enter first year then click to replicate" copies the first year''s size into the later years. Allocating paddocks to a crop replaces its typed sizes.

ADJUSTMENTS ON BASE YEAR VALUES
The percentages by which base-year values change when the base year is copied into later years, for the current scenario: for example wool price +3 % a year, fertiliser cost +5 %. There is one row per enterprise and adjustment type, and rows for single miscellaneous revenue and overhead rows. Enter each year''s percentage, or use a rule and a factor and press the row''s button: "All years" puts the factor in every year; "Accum. multiply" multiplies each year by the factor; "Multiply" adds a growing step; "Manual + Accum." continues from the years you typed. Negative percentages reduce values.
The year columns follow the plan years that have enterprises set up. Every change to the rows (a typed value, a rule, a row''s button, a default value, "Copy factor to all rows below" or "Calculate all rows below") is an edit: Save keeps it, Reject brings back the stored percentages, and the screen cannot be left until you do one or the other. Save stores every row shown for every year shown, zeros included; other enterprises and other scenarios are left as they were. An enterprise id of 8000 or more, or an adjustment type id of 1000 or more, cannot be given percentages; the screen names such rows when it opens.

LOAN SCHEDULES
Keeps the business''s loans for the current scenario and prints each loan''s yearly repayment schedule: amount borrowed, interest rate, number of years, year negotiated and type (amortised: equal yearly payments; term: equal principal plus interest on the balance). The annuity rate is worked out from the rate and the years whenever both are above 0. Save needs a rate and a number of years above 0, and a current scenario (chosen on the Scenarios screen), since every loan belongs to one. Reject shows the loan being edited again as last saved (a new loan never saved gives way to the loan shown before it); "Add new loan" is hidden while you edit. Preview, Print and Pdf print the schedule of the loan shown, from the values on the screen, saved or not. The schedule is for planning only; enter the repayments in the cashflow yourself, as non-enterprise lines.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (29, 'Copying the base year', 280, 'Copy base year with adjustments', 50, 0,
'COPY BASE YEAR WITH ADJUSTMENTS

Fills one later plan year, or all of them, with a copy of the base-year plan, scaled by the current scenario''s adjustment percentages for that year. This is the quick way to build a multi-year plan once the base year is right.

Select year to copy into: the later plan year to fill.
Scenario: the current scenario, whose adjustments are applied.
Copy year: copies into the chosen year. Copy all years: copies into every later year.

The copy takes each enterprise''s gross margin lines, livestock and produce movements and transfers from its base year, the non-enterprise lines from the first plan year, and then applies the adjustments and recalculates the trading accounts.

Watch for:
- The copy replaces what the target year held: lines typed directly into a later year are overwritten. Copy first, then make the year''s own changes.
- Land and asset purchases and sales are never copied or removed.
- Only enterprises marked Used in the target year are copied; set up the years on "Select enterprises used each year" first.
- Check the adjustments and the current scenario before you copy.
- A copy is done whole or not at all: if anything fails, every year is left as it was, the message says what failed and no "copied" notice is shown.
- An enterprise that should be copied but is not marked Used in the target year has its lines, movements and transfers of that year cleared and nothing copied; the notice after the copy names it.
- The trading accounts of every year are worked out again after the copy, so closing numbers and trading profits follow the adjusted head and quantities.
- A crop''s harvest (and the births of a livestock enterprise that has a size in both years) follows the enterprise''s size: grown on 365 ha in place of the base year''s 290 ha, a crop harvests 365/290 of the base year''s quantity, so the harvest grows with the area as the sales do. The adjustments are applied after that.
- A crop''s sales are counted per hectare, so their value follows the hectares too: each sale keeps its price per tonne of the base year and is valued with the year''s area, under every scenario. A lower price then always sells for less.
- A crop without hectares in the year (no paddocks and no size given yet) harvests and sells nothing there: give the year its paddocks or sizes before copying into it.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (30, 'Reports: profit and loss', 290, 'Profit and Loss (and summary)', 290, 0,
'PROFIT AND LOSS (and PROFIT AND LOSS SUMMARY)

The profit and loss statement shows whether the business makes a profit in a plan year: sales, trading account results and miscellaneous revenue, less purchases and overheads, less depreciation (or replacement costs), plus or minus the profit or loss on asset sales. The summary shows every plan year side by side. The balance sheet, its summary, the ratios and the tax all take this same profit.

Year (one-year statement): the plan year reported.
Management or Taxation: the basis of depreciation and stock values. Management uses your own valuations and is the better guide to performance; taxation uses the tax settings.
Trading Profit and Loss or Valuation Differences: how livestock and produce appear. Trading Profit and Loss shows one trading result per account; Valuation Differences shows the sales and purchases of stock with the change in stock value as a separate line.
Summary: Portrait (7 years) or Landscape (10 years).
Preview, Print, Pdf: show the report, print it, or save it as a PDF file (the EXPORT folder is offered; the data folders, the program''s own folders and backup folders are refused).

Interest on the overdraft and on positive balances is worked out from the monthly bank balance before the statement is built, so profit and cashflow agree.

Watch for:
- Profit is not cash: capital purchases, loan principal and private drawings are in the cashflow but not in profit. Rations or seed charged to a private row are not in profit either.
- Figures exclude GST.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (31, 'Reports: gross and net margins', 300, 'Gross Margins', 100, 0,
'GROSS MARGINS REPORT

Prints the gross margin and net margin of one enterprise in one plan year.

Year and Enterprise: the enterprise-year reported.
Trading Profit/Loss or Sale and purchase values: how the livestock or produce trading appears: as one trading profit line, or as the sales and purchases of stock plus the change in stock value.
Summary or Detail: one row per cashflow row, or one row per budget line and movement. A line entered for one paddock is priced by that paddock''s usable area, as on the entry screen, so the report shows the price you typed; quantities print with the decimals they were typed with. A Summary row whose lines belong to different paddocks gives its quantity per hectare of the whole enterprise, each line counted by its own area, so its price is the price of its lines.
Preview, Print, Pdf: show, print or save the report (a PDF cannot go into the data, program or backup folders).

The gross margin is income less direct costs. The net margin then takes off the shares of asset replacement costs, overheads and private costs allocated to the enterprise on "Allocation of costs to Net margins".

Watch for:
- Compare gross margins per hectare or per head with district benchmarks (Enterprise comparisons puts enterprises side by side); a figure far from them usually points to a wrong quantity, price or area.
- A net margin is only as good as the allocation behind it.
- The gross margin here under "Trading Profit/Loss" is the one Enterprise comparisons shows. Rations, seed used and deaths are already inside the trading result, so they are not counted again; each budget line counts with its own sign; a crop''s margin per DSE uses the DSE of its paddocks.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (32, 'Crop rotations: colours', 310, 'Rotation colours', 310, 0,
'ROTATION COLOURS

Gives each crop and pasture enterprise a colour from a fixed palette, used to shade the crop rotation report so that a rotation can be read at a glance.

The Crops grid lists the crop enterprises and the Pasture grid the pastures. In the Select column give each a colour number: 1 to 11 are the crop colours and 12 to 16 the pasture colours shown in the swatches; the enterprise''s name is painted in its colour. Colours need not be unique, but giving crops of one kind related shades (cereals in one group, legumes and pastures in another) makes the rotation pattern clear.

The crop rotation report itself (Reports, Enterprises, "Crop rotations") shows one row per paddock and one column per plan year, naming the enterprise in each year.

Watch for:
- The rotation report only shows what you allocated on "Select paddocks"; allocate every year to see the full rotation.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (34, 'Importing an asset register', 320, 'Import asset register', 120, 0,
'IMPORT ASSET REGISTER

Reads the non-current assets held at the start of the base year from an asset register spreadsheet, so you need not type them in. It is offered only while no asset has been entered.

The workbook has one asset per row, with these columns:
A cashflow row id, B cashflow row name, C asset name, D asset number, E description, F price, H management depreciation method (S or D), I taxation method, J management years, K taxation years, L management rate %, M taxation rate %, N day, O month and P year of purchase.

A heading row (column A reading "nglid") is passed over. Only assets bought before the start of the base year are imported; the others are left for the purchase screens.

Import from directory and file name: the workbook to read, normally EXPASSETS.xls (or .xlsx) in the EXPORT folder. "Select another folder" picks another location; the file must be called expassets.xls or expassets.xlsx. A path typed that does not start at a drive or the top folder (for example EXPORT\EXPASSETS.xlsx) is read from the program folder. "Import data" runs the import and says how many lines were imported and how many were skipped, and the boxes below show the day, month, year and purchase date of the last line read; "Data has been copied" shows when at least one was imported.
Every line is checked before anything is stored: a real purchase date with a four-digit year, methods S or D, column A a non-current asset row of the chart that is not land, a price that is a number and not negative (thousands separators and a currency sign may stay, as in $12,500), years 0 to 99, and an asset number above 0 that no other line and no asset uses. The first bad line stops the import with a message naming its row, and nothing is stored.

Watch for:
- The cashflow rows in column A must exist in the chart as non-current asset rows.
- Check the imported assets on "Non-current assets (opening)" afterwards: depreciation rates and dates from an accountant''s register may need adjusting for management purposes.
- A faulty file stops the import with a message and nothing is added.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (35, 'Importing opening balances', 330, 'Import opening balance sheet values', 130, 0,
'IMPORT OPENING BALANCE SHEET VALUES

Sets the opening values of cashflow rows from a trial balance workbook, for example one exported from your accounting package and mapped to the chart.

The workbook (exptrial.xls or exptrial.xlsx) has one account per row: column C the account name, D the debit amount, E the credit amount and G the id of the cashflow row it maps to. A row whose column C reads "cname" is a heading and is passed over. Each mapped row''s opening value becomes debit plus credit, in whole dollars; enter credits as negative amounts if your package exports them that way.

Import from directory and file name: the file that will be read. "Select another folder" picks another location. Import data runs the import once; "Data has been copied" shows when it is done.

When it is done, "Data has been copied" says how many rows were set, which ids named no cashflow row (those accounts are skipped) and which rows lie outside the bands the opening balances screen shows (current assets, current and non-current liabilities, business capital). A workbook that cannot be read is reported and nothing is changed. Amounts and ids are read whole, with thousands separators, a currency sign or brackets for a negative; an empty cell, "-" or "n/a" counts as 0, and any other text, or a figure outside what the field holds, stops the import with a message naming the cell, and nothing is changed. A row with no id in column G (a title, a date line) is passed over without its amounts being read. Any file name is accepted; a path typed that does not start at a drive or the top folder (for example EXPORT\EXPTRIAL.xls) is read from the program folder.

Watch for:
- A heading row is one whose column C reads exactly "cname"; "cnames" is an account.
- The trial balance should be at the same date as the start of the base year.
- Land, assets and livestock on hand are better entered on their own opening screens.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (36, 'Net margins: allocating costs', 340, 'Allocation of costs to Net margins', 10, 0,
'ALLOCATION OF COSTS TO ENTERPRISE NET MARGINS

Decides which share of the business''s fixed costs each enterprise carries in its net margin on the Gross Margins report. One set of shares applies to every plan year.

Assets: for the chosen non-current asset row, the share of each asset''s replacement cost each enterprise carries (for example the header 60 % wheat, 40 % barley).
Overheads: the share of each overhead row (rates, insurance, repairs, wages).
Private expenses: the share of each private expense row.

Each cell is a whole percentage per item and enterprise (a share such as 12.5 is refused with a message and the cell keeps its share; a cleared cell is 0); the Total column shows how much of the item has been allocated. "Zero all values" clears the page shown.

Watch for:
- Make each row add up to 100 % if the whole cost is to be carried; a row below 100 % leaves the rest unallocated.
- Allocate on a sensible driver: area for cropping plant, stock numbers or DSE for yards and shearing sheds, time for wages.
- Net margins help compare enterprises, but dropping an enterprise does not usually save its share of fixed costs.
- There is one column for every enterprise, however many; the item''s name and its total stay at the left as you scroll.
- Leaving the screen stores every share in one go, zeros included; if that fails nothing is changed and the message says why. Shares of enterprises that have been deleted are removed.
- Private-expense shares are taken off the net margin like overheads, from the year''s private-expense lines.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (37, 'Scenarios', 350, 'Scenarios', 330, 0,
'SCENARIOS

A scenario is a named set of adjustment percentages, for example "Original", "Low prices" or "Expansion". One scenario is current at a time: its adjustments are the ones edited, applied by the copy of the base year and shown on the reports, and the loan schedules belong to it.

Scenario: choose the current scenario. Its description is shown below and can be typed over; Save keeps it.
New scenario: type the name and press Enter.
Rename scenario: type the new name and press Enter.
Delete selected scenario: removes the current scenario and its adjustments, after a question.
Copy a scenario: copies the adjustments of "Copy FROM" over those of "Copy TO", a quick start for a variation of an existing scenario.

Watch for:
- A new scenario is kept only when you press Save. Closing the screen before Save drops it, and the scenario current before stays current.
- Delete is offered only while a stored scenario is chosen. A new scenario always gets a number of its own, never that of a deleted one, so the loans of a deleted scenario never reappear under a new one.
- Copy carries every adjustment with its rule and factor. Each action is done whole or not at all: if it fails, nothing changes and the message says why.
- Two scenarios may share a name; the lists keep them apart, in the order they were made.
- Changing the current scenario does not change the later plan years until you copy the base year again.
- Describe each scenario''s assumptions in its description; months later it is the only record of why the figures are what they are.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (52, 'Backups: retrieving from another drive', 360, 'Retrieve from another folder or drive', 300, 0,
'RETRIEVE DATA FROM ANOTHER FOLDER OR DRIVE

Unpacks a backup archive made by "Backup to another folder or drive", from any folder, drive or memory stick, into a backup folder inside the program folder.

Original location file copied from: the folder of your last zip backup (your home folder before the first one); once you pick an archive, the folder it lies in.
Select folder containing the backup file: pick the archive (a .zip file) in the "Zipped data files" window.
Select folder to copy into: the backup folder it goes into (the demonstration set and the program''s folders are not offered; make one with "Create a Backup folder" first). "Retrieve from disk" then checks the archive: it must hold only the files of a data set, undamaged, of a version this program can read. An archive that would unpack to more than any data set holds, or to more than the disk has free, is refused before anything is written. Anything else is refused with a message and nothing is changed. A question then names the archive and the folder, and says when the backup already in that folder would be replaced; No changes nothing. When the archive lies on another drive you are reminded to insert it.
"Data copied" shows once the backup is in the folder. Your other files in that folder stay, and the archive itself is left where it was.

The current data is not changed: use File, "Retrieve (quick) from Hard disk into current data" and pick that folder to bring the data in.

Watch for:
- Copying into a folder replaces the backup it held; use a new folder if you want to keep it.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (53, 'Backups: to another drive', 370, 'Backup to another folder or drive', 20, 0,
'BACKUP CURRENT DATA TO ANOTHER FOLDER OR DRIVE

Writes the whole current data set as one zip archive into a folder you pick anywhere: another drive, a memory stick or a network folder. Keep at least one recent copy away from the farm office computer.

Default backup name: up to 20 letters and numbers, for example the business name; it is remembered for next time.
Name of zipped file (without the .zip): the default name followed by today''s date (year_month_day); type over it if you like.
The name may hold letters, numbers, "-" and "_" only; a space, a full stop or an accented letter is refused and the name goes back to its default, and an empty name is refused too.
"Select folder to backup to" picks the folder; the program folder itself is refused. "Compress data" makes the archive of the current data and checks it; if a file of that name is already there you are asked before it is replaced, and a folder on another drive gives a reminder to insert the disk. "Backup data to disk" then writes the archive into the folder; the old file of that name goes only once the new one is complete. The archive is written there under a work name ending in ".part", read back to check it and only then given its own name, also on a memory stick formatted FAT or exFAT; a copy that fails is removed, and a work file left by a backup that was cut off goes at the next zip backup into that folder or the next start. Nothing else there is touched. When the disk of the program folder is too full to pack the data, the message says so. "Backup complete" shows at the end, and the folder is offered by the zip retrieve next time. Nothing in the data folder is deleted.
A zip backup does not count as the quick backup: the program still asks about backing up at exit.

Watch for:
- Back up before large changes such as a copy of the base year, an import or a new business.
- Keep several dated archives rather than overwriting one.
- To bring an archive back, use "Retrieve from another folder or drive", then the quick retrieve.');
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (61, 'Backups: a new folder with a backup', 380, 'Create folder and backup current data', 70, 0,
'CREATE FOLDER AND BACKUP CURRENT DATA

Makes a new backup folder in the program folder and copies the current data into it in one step; useful before a large change, so you can go back to the state you were in.

Naming the folder: use capital letters, numbers, spaces and the characters - + # & ( ). Letters are turned to capitals. Dots, underscores, slashes, quotes and characters such as ! $ % * are refused, as are the names of the program''s own folders (DATA, SYSDATA, EXPORT, REPORTS, BMPS, INPUT, OUTPUT, BIN, AUTOENTRY, DEMO, DEMOBKUP and the like) and names already in use. The same names are refused by "Create a Backup folder".
A name that says what and when helps later, for example "BEFORE COPY 2025" or "BANK SUBMISSION".

The copy is checked before "Backup completed" shows. If it cannot be made, the message says why and the new folder is taken away again, so no empty folder is left looking like a backup. When the copy is done the program knows a backup has been made and does not ask about backing up at exit until the data changes again.');

-- docugbr
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (1, 'Setting up: business details', 10, 'Business details', 30, 0,
'BUSINESS DETAILS

This screen holds who the business is and when its plan starts. Fill it in first: every other screen works from the start of the base year entered here.

Business name: shown in the title bar of the main window, so you can always see which data set is open. Use the trading name you want on the reports.
Address, Phone and Fax: for your own records and the report headings. Phone and fax take digits only.
ABN: an eleven-digit business reference number, stored with its spaces (99 999 999 999). A British business may leave it empty; VAT registration is not entered here.
Start of base year: the first day of the first plan year. Every plan year starts on this day and month, and month 1 of every cashflow is this month. Choose the start of your accounting year, for example 1 April or 6 April, or the month after harvest if your accounts run that way.
Opening bank balance: the balance of the farm working account on the start date, in whole pounds. Enter an overdrawn account as a negative amount. The cashflow of the base year runs from this figure, and the interest calculation charges or pays on it.

Watch for:
- The start date can be changed only while nothing is entered for any plan year: no enterprises, budget lines, trading entries or paddock use, and no land, assets, loans or adjustments. Only figures count: opening the set-up screens without entering any leaves the date free. After that the plan years are fixed; check the date before you go on.
- An empty or impossible start date is refused when you leave; correct it first.
- The base year is the calendar year in which the start date falls; it is set again every time you leave this screen.
- There is no Save button: what you type is kept when you leave with Exit or the close box.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (2, 'Setting up: paddocks', 20, 'Paddocks', 270, 0,
'PADDOCKS (FIELDS)

The paddock register lists every field of the farm with its size. Crop and pasture enterprises get their area from the fields you allocate to them each year on the Select paddocks screen, so enter the register before you allocate.

Name: a name you will recognise in lists and the crop rotation report. A new row starts as "<< New paddock >>"; type over it.
Hectares: the total area.
Usable area: the area that can actually be cropped or grazed, after tracks, dams, trees and waste. This is the area used everywhere else: gross margins per hectare, enterprise areas and rotations. It cannot be more than the total; a larger figure is cut back to the total.
DSE rating/ha: the number of dry sheep equivalents a hectare can carry (its grazing capacity). The enterprise report uses it for gross margin per DSE. About ten DSE make one livestock unit.
Soil and Comments: free notes, for example soil type, pH, drainage or the last lime application.

Press the down arrow on the last name to add a field. Save keeps your changes, Reject undoes them. Preview, Print and Pdf give a list of the register with its totals.

Watch for:
- A field that is allocated to an enterprise in any year, or used by gross-margin lines by field, trading movements or the crop rotation, is in use and cannot be deleted; take it out of those first.
- Keep the usable areas honest: they drive every per-hectare figure in the plan.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (3, 'Setting up: enterprises', 30, 'Create enterprises', 60, 0,
'CREATE ENTERPRISES

An enterprise is one line of business of the farm: a crop (wheat, barley, canola), a pasture, a breeding livestock enterprise (a self-replacing ewe flock, a cow-calf herd), a trading livestock enterprise (steers bought to finish) or any other enterprise (contracting, agistment, farm tourism). Gross margins, trading accounts and reports are all kept per enterprise.

The upper list, "Add Enterprises to list", is the master list:
Enterprise name: press the down arrow on the last name for a new enterprise and type its name.
Type: C crop, P pasture, B breeding livestock, T trading livestock, O other. The type decides which screens and reports the enterprise appears on, so choose it with care.

The lower list, "Select enterprises used each year", shows the enterprises for the year chosen in Year:
Used: Y when the enterprise runs in that year. Click the cell to turn it over.
Number or Ha: the average number of head carried over the year for livestock, or the area of a crop.
DSE: the dry sheep equivalents per head of a breeding enterprise.

Watch for:
- An enterprise that still has budget lines, trading movements or transfers, paddock allocations or a trading account cannot be deleted; the message says what it still has.
- A plan year exists only while at least one enterprise is marked Used in it; a year with none is dropped when you leave, unless it still holds budget lines or trading entries (you are told so).
- Use "Select enterprises used each year" to add plan years and enter head numbers, sale prices and yields.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (4, 'Setting up: enterprises for each year', 40, 'Select enterprises used each year', 340, 0,
'SELECT ENTERPRISES USED EACH YEAR

This screen lays out the plan years. For each year you mark which enterprises run and how big the livestock enterprises are.

Edit year: the plan year shown. The first two plan years are created for you when the business has none.
Add another year: adds the year after the last one, with the enterprises marked Used. Its trading accounts open with what the year before closed with, so its balance sheet starts where the last one ended. A plan can run for up to ten years.
Used: Y when the enterprise runs in that year; click the cell to change it.
Ave. Number: the average number of head carried over the year (livestock only). Gross margins per head and the stock reconciliation rely on it.
DSE: dry sheep equivalents per head, a measure of feed demand (for example about 1.5 for a ewe with lamb, 8 to 10 for a cow with calf).
Sale price and Yield: shown for the base year only. Enter each crop''s expected yield per hectare and its price per unit: they value the harvest in the crop trading account.

When you leave, years without any used enterprise are dropped, the base year of every enterprise is set, and the trading accounts of every year are rebuilt.

Watch for:
- Enterprises are created, renamed and deleted on "Create enterprises", not here.
- Check the later years as well as the base year: the copy of the base year only fills years that exist.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (5, 'Setting up: cashflow rows', 50, 'Cashflow rows', 40, 0,
'CASHFLOW ROWS

The cashflow rows (the chart of accounts) are the lines every amount of the plan is posted to. They are grouped in twelve bands: Sales, Purchases, Miscellaneous revenue and Overheads make up the profit and loss; Trading accounts, Other current assets, Non-current assets, Current liabilities, Non-current liabilities and Business capital the balance sheet; Private income and Private expenses the owners'' drawings.

Press a band button to see its rows.
Ledger: the row''s name, unique in the chart, at most 20 characters. Use names that match your accounts, for example "Fertiliser", "Fuel and oil", "Wool sales".
Shortcut: up to six letters you can type in the gross margin grids in place of the name (for example FERT). Leave it empty if you do not need one.
VAT type: S when the row carries VAT, E when it is exempt or outside the VAT system. Wages, interest, insurance and rents are usually exempt or outside the scope; fuel, fertiliser, sprays and repairs are standard-rated. Zero-rated sales such as most food, livestock and crops can be entered as E, since they carry no VAT. The VAT calculation counts only S rows.
Quantity: Y when lines on the row carry a quantity (tonnes, head).

Use the down arrow on the last row for a new row, Save to keep it, the arrows to move rows up or down in the reports.

Watch for:
- Rows 1 (capital account) and 2 (VAT account) are fixed and cannot be renamed.
- A row that anything still uses cannot be deleted: budget lines, trading movements and accounts, enterprises, assets, adjustments, cost allocations, loans and nominated settings. The message says what uses it. A deleted row''s number is never given to a new row.
- The sales and purchase rows of livestock and produce are linked to their trading accounts on "Setup trading accounts".');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (6, 'Setting up: interest and tax rows', 60, 'Nominate some specific cashflow rows', 210, 0,
'NOMINATE SOME SPECIFIC CASHFLOW ROWS

Some calculations need to know which cashflow rows play a special part and which rates apply. Set them here once the cashflow rows exist.

Farm loan interest, Financial interest # 3 to # 5: the overhead rows that hold interest on loans. The profit and loss and the ratios count them as finance costs.
Overdraft interest and its Interest rate: the program calculates interest on a negative bank balance month by month at this rate and posts it to this row.
Bank interest received and its Interest rate: interest earned on a positive balance, posted to this miscellaneous revenue row.
Tax paid and Month paid: the row that carries income tax and the month of the plan year it is paid in. The tax of each year after the base year is posted there.
Tax refund: the private income row for refunds.
Yearly increase in asset replacement costs and Inflation rate: with a rate above 0 the program works out what the farm''s plant and buildings would cost to replace each year.
Include replacement costs in Cashflow and Risk Analysis: Yes puts the yearly increase in replacement costs in place of depreciation in profit, a stricter test of whether the business is sustaining its capital. Only then does the row for the yearly increase hold a replacement fund on the balance sheet; with No it is an ordinary current asset row like any other.
Business structure: Company taxes profit at the flat Company tax rate; Partnership uses the five tax brackets (from, to, tax at the floor, marginal rate %).
Using income averaging and Five year average: for farmers'' averaging of profits; kept for reference, no calculation uses them.
Land: click Y/N to mark the non-current asset rows that hold land, which is not depreciated. Changing a row''s Land flag also sets its tax type (E for land, S otherwise).

Watch for:
- "Remove" clears a choice (and its rate).
- Rates are percentages per year, for example 9.5.
- Changes are kept when you leave; there is no Save button.
- Tax brackets must rise from one to the next and rates cannot be negative; otherwise a message says what to correct and the screen stays open. A scale of fewer brackets leaves the last ones at 0: clear the ceiling of its last bracket and the brackets after it are emptied. An empty bracket is never used for the tax.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (7, 'Opening balance sheet: trading accounts', 70, 'Setup trading accounts', 360, 0,
'SETUP TRADING ACCOUNTS

A trading account follows the stock of one livestock enterprise, or the produce of a crop or pasture, through the year: opening stock, purchases, births or harvest, sales, deaths or wastage, feed and closing stock. The difference between what the stock is worth and what it cost is the trading profit. This screen sets up each account and its opening stock at the start of the base year.

Trading account: a cashflow row of the Trading accounts band; choose the one to set up.
Type: L for livestock, P for produce.
Sales code and Purchase code: the sales and purchases rows through which this stock is sold and bought.
Enterprise: the enterprise that owns the account.
Other income: for livestock, the row for other income of the enterprise (for example wool).
Subclasses: the classes of stock or produce inside the account, for example ewes, rams, ewe hoggets, wether lambs; or wheat in store. For each give the opening Quantity and the management value per unit (Av.) or the Total; the other is worked out. The taxation value per unit and Total are entered the same way beside them (a new subclass starts at 0). Saving keeps a taxation closing average entered on the closing values screen.
Save needs the type L or P. While you edit, the Trading account list is locked: Save or Reject first. Delete marks the subclass selected for deletion (the account''s first subclass cannot be deleted); it is final and is stored when you leave the screen, whether or not you save. Delete is offered while you edit too, in the place of Exit. A new subclass has taken its number for good, so Reject is hidden until you save it. Remove beside the sales or purchase row is stored at once.
Leaving the screen moves each sale and purchase movement to its account''s present sales or purchase row; when an account has no such row, its movements keep their row and you are told how many and on which accounts.

Watch for:
- Set up the trading accounts before entering livestock or crop movements: those screens need the subclasses.
- Value opening stock realistically (current market value less selling costs is a common basis); the trading profit of the base year depends on it.
- A subclass deleted here takes no part in any figure any more, and neither do its movements: move them to another subclass first.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (8, 'Opening balance sheet: land', 80, 'Land on opening balance sheet', 140, 0,
'LAND ON OPENING BALANCE SHEET

Enter here the land the business owns at the start of the base year. Each parcel is one row on a land cashflow row (a non-current asset row marked as land on "Nominate some specific cashflow rows").

Name: the parcel''s name, for example the title or the block name.
Hectares: whole hectares.
Price per hectare: in whole pounds, excluding VAT.
Date: the purchase date, which must lie before the start of the base year; a later date is refused and set to the day before the start.

The parcel''s value is hectares times price per hectare. Land is not depreciated: it stays at this value until it is revalued on "Land revaluation" or sold on "Sale of land".

Use the down arrow on the last row for a new parcel; Save keeps every parcel of the land row shown, Reject undoes the changes. Save refuses a parcel with 0 hectares, a price of 0 or no date and names it, so no parcel is dropped unseen. Delete (not offered for a parcel that has been sold, nor while a new parcel waits for Save or Reject) marks the parcel, which goes when you leave the screen; it is offered while you edit too. Leaving also works out the depreciation figures again.

Watch for:
- If the screen says land rows have not been set up, mark a non-current asset row as land first.
- Use a consistent basis for land values (purchase price or a recent valuation); the balance sheet, equity and the return on capital depend on it.
- Land bought during the plan goes on "Land purchases", not here.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (9, 'Opening balance sheet: plant, buildings', 90, 'Non-current assets (opening)', 250, 0,
'NON-CURRENT ASSETS ON OPENING BALANCE SHEET

Enter the plant, machinery, vehicles, buildings and improvements the business owns at the start of the base year, other than land. Each asset belongs to a non-current asset cashflow row (for example "Plant and machinery").

Name and Description: what the asset is, for example "Header" and its serial number.
Price: the purchase price in whole pounds, excluding VAT.
Date: the purchase date, before the start of the base year.
Type, Years and Rate under "Management": the management depreciation method (S straight line, D diminishing value), the life in years and the yearly rate. Straight line writes off the same amount each year; diminishing value a percentage of the remaining value. Years and rate go together: typing the years sets the rate to 100 divided by the years (8 years gives 12.5 %), typing a rate sets the years. The Type, Years and Rate under "Taxation" are entered the same way beside them; Save writes only the lines you changed, so taxation settings typed or imported stay as they are. Years take at most 99.

Import data reads an asset register from a spreadsheet (see "Import asset register"), but only while no asset has been entered, and only while nothing typed waits for Save or Reject.
Save refuses an asset without a purchase date; a date on or after the start of the base year is set back to the day before it. Reject gives a line never saved its new name and the default date again. Delete (not offered for an asset that has been sold, nor while a new line waits for Save or Reject) marks the asset; it is removed when you leave the screen. While you edit, Delete stands in the place of Exit. Leaving also works out the depreciation again.

Watch for:
- The depreciation you set here is a cost in every year''s profit; a realistic life (for example 10 to 15 years for tractors) gives a realistic profit.
- If replacement costs are switched on, the program also tracks what each asset would cost to replace.
- Assets bought during the plan go on "Non-current asset purchases".');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (10, 'Opening balance sheet: other items', 100, 'Opening balances', 260, 0,
'OPENING BALANCES

This screen holds the value at the start of the base year of every balance sheet row not covered by its own screen: other current assets (debtors, prepayments, shares, deposits), current liabilities (creditors, tax owing, short-term loans), non-current liabilities (term loans, family loans) and business capital.

Choose the band, then enter each row''s opening value in whole pounds. Enter assets at their value and liabilities at the amount owed, both as positive figures: the band decides which side of the balance sheet they fall on.

Import data reads the values from a trial balance workbook (see "Import opening balance sheet values") and then shows the stored values of all four bands. It is offered only while no typed amount waits for Save or Reject, so nothing you typed is replaced unseen.
Save writes the band shown, the same amount on the management and the taxation basis. The capital account is not listed, nor, while replacement costs are included in the cashflow, the row nominated for the yearly increase in replacement costs (the program keeps that fund itself); otherwise that row is an ordinary current asset and is listed.

Watch for:
- Land, plant and machinery, and livestock and produce on hand have their own opening screens; the opening bank balance is on Business details.
- The opening balance sheet is the starting point of every later balance sheet. Take the figures from the last set of accounts or a bank statement of the same date, so that the balance sheet balances.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (11, 'Gross margins: the value list', 110, 'Values for use in Gross Margins', 380, 0,
'VALUES FOR USE IN GROSS MARGINS

The value list is your own price list: the prices of products you sell and the costs of inputs you buy, per unit, grouped by type (for example fertilisers, chemicals, seed, wool, grain). In any gross margin grid you can right-click the Description cell to pick a value: the line then takes the description and price in one step.

Inventory type: the group shown, for example crop inputs and produce, animals, or other. The crop, pasture and paddock screens offer the first kind, the livestock screen the animals, the other-enterprise screen the third.
Name: what appears as the line description, for example "Urea" or "MAP". Press the down arrow on the last row for a new value.
Value / item: the price per unit, excluding VAT. If you have a price that includes VAT, right-click the cell to take the VAT out (each right-click takes it out once more, so click once only).
Units: the unit the price is quoted in (tonne, litre, kg, head), shown beside the name in the pick-list.

"List values for Gross Margins" on the Reports menu prints the list of one type.

Watch for:
- Prices here are only a starting point: changing a value later does not change the gross margin lines already entered.
- Keep the units consistent with the quantities you enter in the grids (a price per tonne needs a quantity in tonnes).
- Delete asks first and removes the value for good once you leave the screen; a value marked as in use offers no Delete. A new line still named "<<< New name >>>" is dropped when you leave, and a name left empty is refused at Save.
- Review the list each season; stale prices are the commonest cause of an unrealistic budget.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (12, 'Getting started: a new business', 120, 'New business', 200, 0,
'NEW BUSINESS

This screen clears the current data set so that you can start planning another business in the same program folder. It is the only screen that removes a whole plan, so make a backup first (File, "Backup (quick) current data to Hard disk").

Retain Chart of Accounts: tick it to keep your cashflow rows (with their opening values cleared) and the nominated interest and tax rows, which saves setting them up again for a similar business. Leave it empty to cut the chart back to the capital account and the VAT account.

Create new business: you are asked to confirm (and, when your changes have not been backed up, offered the quick backup first); then the business record is reset to "New business" with a 1 July start in the current year, and the enterprises, paddocks, budget lines, trading accounts, assets, adjustments and scenarios (except "Original") are emptied. The reset is done as a whole or not at all: if anything fails, a message says so and the data is left as it was. "New business created" shows only when it is done.

Watch for:
- Nothing can be undone after the reset except by retrieving a backup.
- The tax brackets and the value list are kept; loans and their schedules are cleared with the rest.
- Next steps for the new business: Business details (name and start of the base year; change the 1 July start if your year starts elsewhere), Cashflow rows, Nominate some specific cashflow rows, Create enterprises, then Select enterprises used each year.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (13, 'Setting up: paddocks for each year', 130, 'Select paddocks', 350, 0,
'SELECT PADDOCKS

This screen allocates fields to crop and pasture enterprises, one plan year at a time. The area of a crop or pasture enterprise in a year is the sum of the usable areas of the fields allocated to it; every per-hectare figure of its gross margin and trading account is multiplied by that area.

Year: the plan year being allocated.
Enterprise: the crop or pasture enterprise you are allocating to (only enterprises marked Used in that year are offered).
The grid lists every field with its usable size. Click the Used column of a field to give it to the chosen enterprise; click again to take it away. Fields of the chosen enterprise show green, those of another enterprise of the same kind pale blue. The box below shows the chosen enterprise''s total area for the year.

Leaving the screen saves the allocation and sets the size of each crop that has paddocks allocated to their usable total; sizes typed on "Enterprise sizes" stay where no paddock is allocated.

Watch for:
- A field serves one enterprise in a year. For double cropping or a pasture grazed after a crop, allocate it to the main enterprise and enter the other''s size on "Enterprise sizes".
- If you do not keep a field register, enter the sizes on "Enterprise sizes" instead.
- Allocating the same fields over several years builds the crop rotation report.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (15, 'Movements: crops and pastures; backups', 140, 'Crop movements; Backup; Delete folder', 80, 0,
'This page serves three screens.

CROPPING MOVEMENTS (and PASTURE MOVEMENTS)
Records what happens to the produce of a crop or pasture enterprise in a plan year, through its trading account.
Year and Enterprise: the plan year and the crop shown.
Movements: sales, purchases, wastage and seed used. Enter a yield per hectare and a price per unit; the value is yield x price x the enterprise''s hectares for the year. Seed used is charged to a cashflow row you choose; charged to a private expense row (for example drawings) it is no cost in profit but one of the private expenses on the balance sheet. Sales and purchases are also cash in their month. A typed value stays when you pass through the other cells with Tab: a cell works the line out again only when you type in it.
Fed out: produce fed to a livestock enterprise (for example barley to a feedlot); it leaves the crop''s account at its value.
Transfers: allocate the year''s harvest to subclasses (for example grain to store) or move produce between subclasses.
Save writes the lines you changed on the page shown; while you edit, the Year and Enterprise lists and the page buttons are locked, so Save or Reject first. Save refuses a movement line without a subclass, a fed-out quantity without the subclass it is fed from or the livestock enterprise it goes to, and a transfer without its FROM or its TO, naming the line; your lines stay on the screen. Right-click the first cell of a line to delete it; the delete is stored at once. Month offers the twelve months; a seed-used line keeps the row it is charged to unless you pick another.
The quantities use the hectares to two decimals, as the values do (3 t/ha on 40.6 ha is 121.8 t). Leaving the screen recalculates every trading account; if that fails you are told why, your saved lines stay and the next exit tries again.
Watch for: set up the trading account and its subclasses first; check the enterprise''s area for the year.

BACKUP DATA TO HARD DISK
Copies the current data set into a backup folder inside the program folder. Pick the folder and press "Backup data". If you retrieved your data from another folder, you are warned when you pick a different one. Back up before every large change and at the end of each session; "Create a backup folder" makes new folders.

DELETE A DATA FOLDER
Deletes a backup folder you pick and the backup it holds. Pick the folder, press "Delete folder" and answer Yes to the question that names it; No keeps everything. Only the backup''s own files are deleted: if the folder also holds files of yours (a letter, a spreadsheet), they and the folder are kept and the message lists them. The current data and the demonstration set are never offered, and deleting the folder your data came from does not change the data. When the last folder goes the screen closes. A deleted backup cannot be recovered.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (16, 'Closing values: produce; retrieve', 150, 'Produce closing values; Retrieve data', 280, 0,
'This page serves two screens.

PRODUCE TRADING ACCOUNT CLOSING VALUES
Sets the value of the produce on hand at the end of a plan year for a crop or pasture enterprise.
Year and Enterprise: the account-year shown.
The screen shows the year''s trading schedule: opening stock, purchases, transfers in, harvest, sales, wastage, seed used, transfers out and closing stock.
Average closing value: for each subclass, the value per unit of the produce on hand at the end of the year, on the management basis (market value) and the taxation basis. From these the closing value and the trading profit of the account are worked out. A later year left without an average of its own takes the year before''s when the movements are next recalculated, and keeps it as its own from then on: change it there if that year''s prices differ.
Harvest and its average value are held here too. The harvest takes three decimals, up to 9,999,999.999. When the harvest is allocated to subclasses by transfers on the movements screen, the harvest shown is the quantity allocated and cannot be typed.
Save stores the averages of the basis shown (Management values or Taxation values) and the account''s average of that basis, shown in the "Ave closing value" boxes (management, taxation) below; the other basis keeps its stored average. The average closing value takes two decimals. While you edit, the Year and Enterprise lists and the two basis buttons are locked: Save or Reject first.
Watch for: a high closing value flatters the year''s profit and lowers the next year''s; value stock on hand at a realistic net price. Later years take up new values when the movements are next recalculated.

RETRIEVE DATA FROM HARD DISK
Replaces the current data with the copy held in a backup folder. Answer YES to "Have you made a backup of your current data ?" (NO closes nothing but leaves only Exit), pick the folder (DEMOBKUP holds the demonstration data) and press "Retrieve data". The backup is checked first: a folder without data gives "This folder contains no data", and damaged data, or data of a version this program does not know or a newer program wrote, are refused; the current data stay as they were. A question then names the folder, the business and the version it holds; No changes nothing.
On Yes your current data are saved into a new backup folder named SAFETY with the date and time, so a mistaken retrieve can be reversed by retrieving that folder. Data of an older version are brought up to date on the way in. Your other files in the data folder stay. The retrieved data remember the folder they came from (the quick backup offers it first) and keep the country and the hub mode the program is using. The screen cannot be closed while the retrieve runs; "Backup restored to CURRENT data" shows when it is done. If a step fails, the message says which, and the current data are as they were; a full disk is named as such, so free some space and retrieve again.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (17, 'Closing values: livestock; new folder', 160, 'Livestock closing values; Backup folder', 170, 0,
'This page serves two screens.

LIVESTOCK TRADING ACCOUNT CLOSING VALUES
Sets the value of the livestock on hand at the end of a plan year for a breeding or trading enterprise.
Year and Enterprise: the account-year shown.
The screen shows the year''s numbers: opening, purchases, transfers in, births, sales, deaths, feed, transfers out and closing.
Average closing value: for each subclass (ewes, lambs, steers ...) the value per head at the end of the year, on the management basis (market value less selling costs) and the taxation basis. A later year left without an average of its own takes the year before''s when the movements are next recalculated, and keeps it as its own from then on: change it there if that year''s prices differ.
Births and their average value are entered here, births in whole head up to 9,999,999; the births must also be allocated to subclasses on the movements screen. Once they are allocated by transfers, the births shown are the number allocated and cannot be typed.
Save stores the averages of the basis shown (Management values or Taxation values) and the account''s average of that basis, shown in the "Ave closing value" boxes (management, taxation) below; the other basis keeps its stored average. The average closing value takes two decimals. While you edit, the Year and Enterprise lists and the two basis buttons are locked: Save or Reject first.
Watch for: the trading profit is closing value minus opening value plus sales minus purchases; an optimistic closing value overstates profit. Use the same basis every year.

CREATE A BACKUP FOLDER
Makes a new, empty backup folder in the program folder for later backups. Type the name and press "Create backup folder"; "Folder created" shows when it is made.
Naming the folder: use capital letters, numbers, spaces and the characters - + # & ( ). Letters are turned to capitals and blanks around the name dropped. Dots, underscores, slashes, quotes and characters such as ! $ % * are refused, as are the names of the program''s own folders (DATA, SYSDATA, EXPORT, REPORTS, BMPS, INPUT, OUTPUT, BIN, AUTOENTRY, DEMO, DEMOBKUP and the like) and names already in use.
A name that says what and when helps later, for example "SMITH 2025 BUDGET" or "BEFORE IMPORT".');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (18, 'Gross margins: enterprises', 170, 'Gross margins (all enterprise types)', 110, 0,
'GROSS MARGINS

A gross margin is an enterprise''s income less its direct (variable) costs, before overheads. These screens hold the budget lines of one enterprise in one plan year; the crop, pasture, livestock and other-enterprise screens all work the same way.

Year and Enterprise: the plan year and enterprise shown. Both are locked while you have unsaved changes. The list offers the enterprises marked as used that year; when the type has no enterprise in the year the grid is hidden.
Short cut: type a row''s shortcut (upper or lower case) and leave the cell: Band and Ledger fill in and the cursor moves to Description. The shortcut must be typed in full; a shortcut of a row outside a gross margin (a trading account, an asset) is refused with a message and the line''s row is cleared.
Band: narrows the Ledger list to one band (ALL: sales, purchases, miscellaneous revenue and overheads). Choosing a band clears the line''s row but is not a change by itself.
Ledger: the cashflow row the line is posted to. Rows a trading account owns are not offered on most screens.
Description: what the line is, for example "Urea 80 kg/ha". Right-click it to open the value list beside the hint: pick a value and the line takes its name and price, and the total is the quantity (as it was when you opened the list) times that price.
Quantity, $ and Total: enter the quantity and the price and the total follows, rounded to whole units; type a total instead and the price is worked out from it. A total needs a quantity: on a line with quantity 0 a typed total becomes 0. A cell works the line out again only when you type in it, even the figure it already shows (a quantity of 2.5 shows as 3, and typing 3 makes it 3): passing through Quantity or $ with Tab or a click keeps a typed total. For crops and pastures the quantity is per hectare and the total is for the whole enterprise (quantity x price x area); for livestock the quantity is the number of head.
Month: when the cash moves: a month, a quarter (Qtr-, months 1, 4, 7, 10 and so on) or "All mths". A quarterly or monthly line is the amount each time, so its yearly value is four or twelve times the total. A line saved with no month is stored as the first month of the year.

The up and down arrows move to the line above or below, also while you are typing in a cell. New lines: press the down arrow on the last line. A new line is not a change until you type in it.
Save writes the lines of the enterprise and year shown; a line without a ledger row is not saved. Reject brings the lines back as last saved and drops lines never saved.
Delete (or a right-click on Short cut) asks first and takes the line off the screen; it is removed for good when you leave with Exit. A deletion is not undone by Reject.

Crops and pastures: the box beside the choosers shows the enterprise''s area in the year shown: the usable area of its paddocks that year, else its size for the year. Each line is priced with its own year''s area, and a line entered on "Gross margins by paddocks" with its paddock''s usable area, so retyping its price keeps the paddock''s amount. Such a line keeps its paddock when saved here. The pasture screen''s Ledger list also offers the sales and purchase rows of trading accounts.
Livestock: Opening number and Closing number are the head the enterprise''s trading account starts and ends the year shown with, as the last trading recalculation left them (0 when the enterprise has no account or the account has no figures that year). The number of animals is a whole number; a stored fraction is kept unless you edit that line.
Gross margins by paddocks (paddock-mode enterprise hub): the lines of one paddock in one year, quantities per hectare times the paddock''s usable area. The paddock shown first is the first allocated in the year; new lines go to the enterprise using the paddock that year, while lines entered before keep their enterprise. Lines entered here show on the crop and pasture screens; lines entered there without a paddock do not show here.

Watch for:
- Overdraft interest and interest received are worked out month by month for every year after the base year: a one-month line on those rows is refused at Save (use a quarterly or "All mths" timing).
- The value list''s prices exclude VAT; a picked value fills the line with that price as it stands.
- Livestock sales and purchases of stock belong on the movements screen, not here.
- Check timing: it decides the bank balance and the interest.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (19, 'Non enterprise income and costs', 180, 'Non enterprise income and costs', 220, 0,
'NON ENTERPRISE INCOME AND COSTS

This screen holds the budget lines of a plan year that belong to no enterprise: overheads (rates, insurance, repairs to the house and sheds, accountancy, electricity, administration), miscellaneous revenue (off-farm contracting, rebates), movements in other assets and liabilities (loan repayments, new borrowing), business capital, and private income and expenses (drawings, personal tax, school fees). Lines entered on the cash-by-month screen are listed here too.

Year: the plan year shown; locked while you have unsaved changes.
Short cut: type a row''s shortcut in full and leave the cell to fill Band and Ledger. Trading accounts and non-current assets cannot be used here and are refused with a message.
Band: narrows the Ledger list to one band of the eleven offered (ALL for every band); choosing one clears the line''s row.
Ledger: the cashflow row the line is posted to.
Description: what the line is.
Total $: the amount, taken exactly as you type it (a negative amount is allowed, for example new borrowing on a loan row).
Month: when it is paid or received: a month, a quarter or every month. A quarterly or monthly line is the amount each time. A line saved with no month is stored as the first month.
Quantity and Ave: a working aid only. Quantity x Ave fills the total without rounding (3 x 2.50 gives 7.50); neither figure is saved, so both show 0 when the screen is opened again.

The up and down arrows move to the line above or below, also while you are typing in a cell. New lines: press the down arrow on the last line. Save writes the year''s lines (a line without a ledger row is not saved); Reject brings them back as last saved. Delete asks first and takes the line off the screen; it is removed for good when you leave with Exit.

Watch for:
- Overdraft interest and interest received are worked out month by month for every year after the base year. Those monthly lines are not shown, and a one-month line on those rows is refused at Save; a quarterly or "All mths" line there, or any line in the base year, is yours to keep.
- Asset and land purchases and sales have their own screens and appear in the cashflow from there; they are not listed here.
- Keep private drawings realistic: they often decide whether the plan is viable.
- Amounts exclude VAT.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (20, 'Plan: land purchases', 190, 'Land purchases', 150, 0,
'LAND PURCHASES

Plan the purchase of land during the plan years. Each parcel is a row on a land cashflow row.

Name: the parcel''s name.
Hectares: whole hectares.
Price per hectare: whole pounds, excluding VAT.
Date: the purchase date, from the first day of the base year to the last day of the last plan year. The payment falls in the plan year and month of that date (month 1 is the month the plan year starts).

Save refuses a parcel with 0 hectares or no date and names it; a parcel bought for nothing is kept, with a cashflow payment of 0. Delete (not offered for a parcel that has been sold, nor while a new parcel waits for Save or Reject) marks the parcel, while you edit too; it goes, with its cashflow payment, when you leave the screen.

Each purchase also creates a capital payment in the cashflow of its month, so the bank balance and interest show the effect of the purchase. The parcel joins the balance sheet from its purchase date.

Watch for:
- Purchase costs such as stamp duty land tax and legal fees can be added to the price or entered as a separate non-enterprise line.
- How the purchase is financed (a new loan, capital introduced) has to be entered separately, for example as a non-current liability on "Non enterprise income and costs".
- Land held at the start goes on "Land on opening balance sheet".');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (21, 'Plan: sale of land', 200, 'Sale of land', 320, 0,
'SALE OF LAND

Plan the sale of land during the plan years. The screen lists every parcel of the chosen land row, held at the start or bought in the plan, with its hectares, purchase price per hectare and purchase date.

Sale price per hectare: whole pounds per hectare, excluding VAT. Leave it at 0 for a parcel that is not sold.
Sale date: from the purchase date (or the first day of the base year, for land held at the start) to the last day of the last plan year; outside that the screen says the date is too early or too late. The receipt falls in the plan year and month of that date. Save refuses a price without a date; a date without a price is cleared, and a price set back to 0 cancels the sale and its receipt.

Each sale creates a capital receipt in the cashflow, and the profit or loss on sale (sale value less book value) appears in the year''s profit and loss. The parcel leaves the balance sheet from the sale date: its value shows on the land row''s "Less sales" line of that year.

Watch for:
- Selling costs (agent''s commission, legal fees) are best entered as a separate line so the net proceeds are clear.
- Consider capital gains tax on the sale; the plan does not calculate it.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (22, 'Plan: land revaluation', 210, 'Land revaluation', 160, 0,
'LAND REVALUATION

Record a new value for land during the plan, for example after a bank valuation. The screen lists every parcel of the chosen land row with its hectares, purchase price per hectare and date.

Revalued price per hectare: the new value per hectare in whole pounds.
Date: the date of the revaluation, from the purchase date (or the first day of the base year) to the last day of the last plan year. From the plan year of this date the balance sheet values the parcel at the revalued price instead of its purchase price, and the change shows on the land row''s "Revaluation" line. Save refuses a price without a date; a date without a price is cleared.

A revaluation is not cash and not profit: it changes the land value and the owners'' equity on the balance sheet only.

Watch for:
- Revalue on a sound basis (a formal valuation or recent sales of similar land); lenders will look at equity.
- Leave the price at 0 for parcels that are not revalued.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (23, 'Plan: buying plant and other assets', 220, 'Non-current asset purchases', 230, 0,
'NON-CURRENT ASSET PURCHASES

Plan the purchase of plant, machinery, vehicles, buildings and improvements during the plan years. Choose the non-current asset cashflow row, then add one row per asset.

Name and Serial number: what the asset is.
Price: in whole pounds, excluding VAT.
Date: the purchase date, from the first day of the base year to the last day of the last plan year. The payment falls in the plan year and month of that date (month 1 is the month the plan year starts), and the VAT on it is claimed in the VAT calculation. A new row starts on the first day of the base year; Save refuses a row without a date and names it.
Type, Years and Rate, under "Management" and under "Taxation": the depreciation method (S straight line, D diminishing value), the life in years and the yearly rate. Typing the years sets the rate to 100 divided by the years, and the other way round.

Use the down arrow on the last row for a new asset; Save keeps every row of the cashflow row shown, Reject undoes changes, Delete (not offered for an asset that has been sold) marks the asset, which goes with its cashflow payment when you leave the screen; while you edit, Delete stands in the place of Exit. A new row you never typed in is not kept.

Watch for:
- A trade-in is best entered as the sale of the old asset on "Non-current asset sales" plus the full price of the new one.
- Finance (a hire purchase or a loan) must be entered separately as borrowing and repayments.
- Check the effect on the bank balance in the cashflow of the month of purchase.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (24, 'Plan: selling plant and other assets', 230, 'Non-current asset sales', 240, 0,
'NON-CURRENT ASSET SALES

Plan the sale of plant, machinery, vehicles and other non-current assets during the plan. Choose the non-current asset cashflow row; every asset of that row is listed, whether held at the start or bought in the plan, with its purchase price and date under "Purchase"; the sale columns stand under "Sale".

Sale value: in whole pounds, excluding VAT. A value of 0 means the asset is not sold.
Sale date: from the purchase date (or the first day of the base year, for an asset held at the start) to the last day of the last plan year; outside that the screen says the date is too early or too late. The receipt falls in the plan year and month of that date. Save refuses a sale value without a date and names the asset; a date without a value is cleared, since the asset is not sold.

Each sale creates a capital receipt in the cashflow. The profit or loss on sale (sale value less written-down value) appears in the profit and loss of that year, and depreciation stops from the sale. On the balance sheet the written-down value at the sale shows on the row''s "Less sales" line.

Watch for:
- Assets are added on the purchase screens, not here.
- A sale value well above the written-down value means depreciation was too fast; consider the tax effect of the balancing adjustment.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (25, 'Movements: breeding livestock', 240, 'Livestock movements: breeding', 180, 0,
'LIVESTOCK MOVEMENTS AND TRANSFERS: BREEDING LIVESTOCK

Records, for one breeding enterprise and plan year, the movements of its stock through the trading account. Leaving the screen recalculates the trading accounts of every year.

Year and Enterprise: the enterprise-year shown.
Movements page, one line per movement:
- Ledger: Sales, Purchases, Deaths or Feed (stock killed for the house or station use, charged to a row you choose; charged to a private expense row such as drawings, it is no cost in profit but one of the private expenses on the balance sheet).
- Subclass: the class of stock (ewes, rams, hoggets, lambs, cows, heifers ...).
- Description, No. animals, $/unit and Total: the number of head and the price per head; the total follows (or type the total and the price per head is worked out). A cell you pass through without changing it leaves the line as it is.
- Month: when the stock move and the cash comes in or goes out.
Transfers page: allocate the year''s births to subclasses (FROM "Births" TO, for example, "Ewe lambs") and move stock between subclasses as they age (ewe lambs to ewe hoggets, hoggets to ewes).

Watch for:
- Enter the births on the closing values screen and allocate all of them here; the trading account report warns when the numbers differ.
- Culls for age are sales of the older class; keep the flock structure realistic (replacement rate, mortality, weaning %).
- While you edit, the Year and Enterprise lists and the page buttons are locked: Save or Reject first. Save refuses a movement line without a subclass and a transfer of head without its FROM or its TO, naming the line; your lines stay on the screen to finish.
- Right-click a movement''s Ledger to delete it; the delete is stored at once. Set a transfer''s number to 0 to delete it: the value goes with it and the line is removed when you leave.
- Month offers the twelve months. A rations line keeps the row it is charged to unless you pick another from the list.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (26, 'Movements: trading livestock', 250, 'Livestock movements: trading', 190, 0,
'LIVESTOCK MOVEMENTS AND TRANSFERS: TRADING LIVESTOCK

Records, for one trading enterprise and plan year, the stock bought in, sold, dying and used, and the moves between subclasses. Leaving the screen recalculates the trading accounts of every year.

Year and Enterprise: the enterprise-year shown.
Movements page, one line per movement:
- Ledger: Purchases, Sales, Deaths or Feed.
- Subclass: the class of stock, for example store steers and finished steers.
- Description, No. animals, $/unit and Total: head and price per head; the total follows (or type the total and the price per head is worked out). A cell you pass through without changing it leaves the line as it is.
- Month: when the stock move (one of the twelve months); it also sets the month of the payment or receipt in the cashflow.
Transfers page: move stock from one subclass to another within the account, for example from store to finished as they gain weight. Save refuses a transfer of head without its FROM or its TO, naming the line. Set a transfer''s number to 0 to delete it.
While you edit, the Year and Enterprise lists and the page buttons are locked: Save or Reject first. Right-click a movement''s Ledger to delete it; the delete is stored at once.

Watch for:
- The margin of a trading enterprise is the difference between the buying and selling price, less deaths and direct costs; check the price per head at both ends carefully.
- Buying in one year and selling in the next leaves stock on hand at the year end: value it on the closing values screen.
- Stock coming from your own breeding enterprise are entered on "Transfers between trading accounts".');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (27, 'Movements: transfers between enterprises', 260, 'Transfers between trading accounts', 370, 0,
'TRANSFERS BETWEEN TRADING ACCOUNTS

Records livestock moved in a plan year from one livestock enterprise''s trading account to another''s, for example weaner steers from the breeding herd to the steer trading enterprise, or cull ewes to a prime lamb enterprise.

Year: the plan year of the transfers.
For each line choose the FROM enterprise and subclass, the TO enterprise and subclass, the number of head and the value (per head or in total).

The transfer takes the head and their value out of the first account and into the second, so it moves trading profit between enterprises: it is income for the breeder and a cost for the trader, without any cash. Leaving the screen recalculates every trading account.

Watch for:
- Use a fair market value at the time of transfer, otherwise one enterprise''s gross margin is flattered at the other''s expense.
- Moves between the subclasses of one enterprise are entered on the movements screen, not here.
- Enter the number of head before the value: a transfer of 0 head cannot carry a value, and such a line is removed when you leave the screen.
- Save refuses a line with head that lacks its FROM or TO subclass, or that names one subclass on both sides, and says which row. A line with nothing chosen is not stored.
- While you edit, the Year list is locked: Save or Reject first. Right-click the FROM enterprise to delete a line; the delete is stored at once.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (28, 'Enterprise sizes, adjustments and loans', 270, 'Enterprise sizes; Adjustments; Loans', 90, 0,
'This page serves three screens.

ENTERPRISE SIZES
The area of every crop and pasture enterprise in every plan year, in whole hectares. It is used for an enterprise with no fields allocated that year, so a business that does not keep a field register can budget per hectare. "Enter first year then click to replicate" copies the first year''s size into the later years. Allocating fields to a crop replaces its typed sizes.

ADJUSTMENTS ON BASE YEAR VALUES
The percentages by which base-year values change when the base year is copied into later years, for the current scenario: for example wool price +3 % a year, fertiliser cost +5 %. There is one row per enterprise and adjustment type, and rows for single miscellaneous revenue and overhead rows. Enter each year''s percentage, or use a rule and a factor and press the row''s button: "All years" puts the factor in every year; "Accum. multiply" multiplies each year by the factor; "Multiply" adds a growing step; "Manual + Accum." continues from the years you typed. Negative percentages reduce values.
The year columns follow the plan years that have enterprises set up. Every change to the rows (a typed value, a rule, a row''s button, a default value, "Copy factor to all rows below" or "Calculate all rows below") is an edit: Save keeps it, Reject brings back the stored percentages, and the screen cannot be left until you do one or the other. Save stores every row shown for every year shown, zeros included; other enterprises and other scenarios are left as they were. An enterprise id of 8000 or more, or an adjustment type id of 1000 or more, cannot be given percentages; the screen names such rows when it opens.

LOAN SCHEDULES
Keeps the business''s loans for the current scenario and prints each loan''s yearly repayment schedule: amount borrowed, interest rate, number of years, year negotiated and type (amortised: equal yearly payments; term: equal principal plus interest on the balance). The annuity rate is worked out from the rate and the years whenever both are above 0. Save needs a rate and a number of years above 0, and a current scenario (chosen on the Scenarios screen), since every loan belongs to one. Reject shows the loan being edited again as last saved (a new loan never saved gives way to the loan shown before it); "Add new loan" is hidden while you edit. Preview, Print and Pdf print the schedule of the loan shown, from the values on the screen, saved or not. The schedule is for planning only; enter the repayments in the cashflow yourself, as non-enterprise lines.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (29, 'Copying the base year', 280, 'Copy base year with adjustments', 50, 0,
'COPY BASE YEAR WITH ADJUSTMENTS

Fills one later plan year, or all of them, with a copy of the base-year plan, scaled by the current scenario''s adjustment percentages for that year. This is the quick way to build a multi-year plan once the base year is right.

Select year to copy into: the later plan year to fill.
Scenario: the current scenario, whose adjustments are applied.
Copy year: copies into the chosen year. Copy all years: copies into every later year.

The copy takes each enterprise''s gross margin lines, livestock and produce movements and transfers from its base year, the non-enterprise lines from the first plan year, and then applies the adjustments and recalculates the trading accounts.

Watch for:
- The copy replaces what the target year held: lines typed directly into a later year are overwritten. Copy first, then make the year''s own changes.
- Land and asset purchases and sales are never copied or removed.
- Only enterprises marked Used in the target year are copied; set up the years on "Select enterprises used each year" first.
- Check the adjustments and the current scenario before you copy.
- A copy is done whole or not at all: if anything fails, every year is left as it was, the message says what failed and no "copied" notice is shown.
- An enterprise that should be copied but is not marked Used in the target year has its lines, movements and transfers of that year cleared and nothing copied; the notice after the copy names it.
- The trading accounts of every year are worked out again after the copy, so closing numbers and trading profits follow the adjusted head and quantities.
- A crop''s harvest (and the births of a livestock enterprise that has a size in both years) follows the enterprise''s size: grown on 365 ha in place of the base year''s 290 ha, a crop harvests 365/290 of the base year''s quantity, so the harvest grows with the area as the sales do. The adjustments are applied after that.
- A crop''s sales are counted per hectare, so their value follows the hectares too: each sale keeps its price per tonne of the base year and is valued with the year''s area, under every scenario. A lower price then always sells for less.
- A crop without hectares in the year (no paddocks and no size given yet) harvests and sells nothing there: give the year its paddocks or sizes before copying into it.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (30, 'Reports: profit and loss', 290, 'Profit and Loss (and summary)', 290, 0,
'PROFIT AND LOSS (and PROFIT AND LOSS SUMMARY)

The profit and loss statement shows whether the business makes a profit in a plan year: sales, trading account results and miscellaneous revenue, less purchases and overheads, less depreciation (or replacement costs), plus or minus the profit or loss on asset sales. The summary shows every plan year side by side. The balance sheet, its summary, the ratios and the tax all take this same profit.

Year (one-year statement): the plan year reported.
Management or Taxation: the basis of depreciation and stock values. Management uses your own valuations and is the better guide to performance; taxation uses the tax settings.
Trading Profit and Loss or Valuation Differences: how livestock and produce appear. Trading Profit and Loss shows one trading result per account; Valuation Differences shows the sales and purchases of stock with the change in stock value as a separate line.
Summary: Portrait (7 years) or Landscape (10 years).
Preview, Print, Pdf: show the report, print it, or save it as a PDF file (the EXPORT folder is offered; the data folders, the program''s own folders and backup folders are refused).

Interest on the overdraft and on positive balances is worked out from the monthly bank balance before the statement is built, so profit and cashflow agree.

Watch for:
- Profit is not cash: capital purchases, loan principal and private drawings are in the cashflow but not in profit. Rations or seed charged to a private row are not in profit either.
- Figures exclude VAT.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (31, 'Reports: gross and net margins', 300, 'Gross Margins', 100, 0,
'GROSS MARGINS REPORT

Prints the gross margin and net margin of one enterprise in one plan year.

Year and Enterprise: the enterprise-year reported.
Trading Profit/Loss or Sale and purchase values: how the livestock or produce trading appears: as one trading profit line, or as the sales and purchases of stock plus the change in stock value.
Summary or Detail: one row per cashflow row, or one row per budget line and movement. A line entered for one paddock is priced by that paddock''s usable area, as on the entry screen, so the report shows the price you typed; quantities print with the decimals they were typed with. A Summary row whose lines belong to different paddocks gives its quantity per hectare of the whole enterprise, each line counted by its own area, so its price is the price of its lines.
Preview, Print, Pdf: show, print or save the report (a PDF cannot go into the data, program or backup folders).

The gross margin is income less direct costs. The net margin then takes off the shares of asset replacement costs, overheads and private costs allocated to the enterprise on "Allocation of costs to Net margins".

Watch for:
- Compare gross margins per hectare or per head with district benchmarks (Enterprise comparisons puts enterprises side by side); a figure far from them usually points to a wrong quantity, price or area.
- A net margin is only as good as the allocation behind it.
- The gross margin here under "Trading Profit/Loss" is the one Enterprise comparisons shows. Rations, seed used and deaths are already inside the trading result, so they are not counted again; each budget line counts with its own sign; a crop''s margin per DSE uses the DSE of its paddocks.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (32, 'Crop rotations: colours', 310, 'Rotation colours', 310, 0,
'ROTATION COLOURS

Gives each crop and pasture enterprise a colour from a fixed palette, used to shade the crop rotation report so that a rotation can be read at a glance.

The Crops grid lists the crop enterprises and the Pasture grid the pastures. In the Select column give each a colour number: 1 to 11 are the crop colours and 12 to 16 the pasture colours shown in the swatches; the enterprise''s name is painted in its colour. Colours need not be unique, but giving crops of one kind related shades (cereals in one group, legumes and pastures in another) makes the rotation pattern clear.

The crop rotation report itself (Reports, Enterprises, "Crop rotations") shows one row per field and one column per plan year, naming the enterprise in each year.

Watch for:
- The rotation report only shows what you allocated on "Select paddocks"; allocate every year to see the full rotation.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (34, 'Importing an asset register', 320, 'Import asset register', 120, 0,
'IMPORT ASSET REGISTER

Reads the non-current assets held at the start of the base year from an asset register spreadsheet, so you need not type them in. It is offered only while no asset has been entered.

The workbook has one asset per row, with these columns:
A cashflow row id, B cashflow row name, C asset name, D asset number, E description, F price, H management depreciation method (S or D), I taxation method, J management years, K taxation years, L management rate %, M taxation rate %, N day, O month and P year of purchase.

A heading row (column A reading "nglid") is passed over. Only assets bought before the start of the base year are imported; the others are left for the purchase screens.

Import from directory and file name: the workbook to read, normally EXPASSETS.xls (or .xlsx) in the EXPORT folder. "Select another folder" picks another location; the file must be called expassets.xls or expassets.xlsx. A path typed that does not start at a drive or the top folder (for example EXPORT\EXPASSETS.xlsx) is read from the program folder. "Import data" runs the import and says how many lines were imported and how many were skipped, and the boxes below show the day, month, year and purchase date of the last line read; "Data has been copied" shows when at least one was imported.
Every line is checked before anything is stored: a real purchase date with a four-digit year, methods S or D, column A a non-current asset row of the chart that is not land, a price that is a number and not negative (thousands separators and a currency sign may stay, as in £12,500), years 0 to 99, and an asset number above 0 that no other line and no asset uses. The first bad line stops the import with a message naming its row, and nothing is stored.

Watch for:
- The cashflow rows in column A must exist in the chart as non-current asset rows.
- Check the imported assets on "Non-current assets (opening)" afterwards: depreciation rates and dates from an accountant''s register may need adjusting for management purposes.
- A faulty file stops the import with a message and nothing is added.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (35, 'Importing opening balances', 330, 'Import opening balance sheet values', 130, 0,
'IMPORT OPENING BALANCE SHEET VALUES

Sets the opening values of cashflow rows from a trial balance workbook, for example one exported from your accounting package and mapped to the chart.

The workbook (exptrial.xls or exptrial.xlsx) has one account per row: column C the account name, D the debit amount, E the credit amount and G the id of the cashflow row it maps to. A row whose column C reads "cname" is a heading and is passed over. Each mapped row''s opening value becomes debit plus credit, in whole pounds; enter credits as negative amounts if your package exports them that way.

Import from directory and file name: the file that will be read. "Select another folder" picks another location. Import data runs the import once; "Data has been copied" shows when it is done.

When it is done, "Data has been copied" says how many rows were set, which ids named no cashflow row (those accounts are skipped) and which rows lie outside the bands the opening balances screen shows (current assets, current and non-current liabilities, business capital). A workbook that cannot be read is reported and nothing is changed. Amounts and ids are read whole, with thousands separators, a currency sign or brackets for a negative; an empty cell, "-" or "n/a" counts as 0, and any other text, or a figure outside what the field holds, stops the import with a message naming the cell, and nothing is changed. A row with no id in column G (a title, a date line) is passed over without its amounts being read. Any file name is accepted; a path typed that does not start at a drive or the top folder (for example EXPORT\EXPTRIAL.xls) is read from the program folder.

Watch for:
- A heading row is one whose column C reads exactly "cname"; "cnames" is an account.
- The trial balance should be at the same date as the start of the base year.
- Land, assets and livestock on hand are better entered on their own opening screens.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (36, 'Net margins: allocating costs', 340, 'Allocation of costs to Net margins', 10, 0,
'ALLOCATION OF COSTS TO ENTERPRISE NET MARGINS

Decides which share of the business''s fixed costs each enterprise carries in its net margin on the Gross Margins report. One set of shares applies to every plan year.

Assets: for the chosen non-current asset row, the share of each asset''s replacement cost each enterprise carries (for example the header 60 % wheat, 40 % barley).
Overheads: the share of each overhead row (rates, insurance, repairs, wages).
Private expenses: the share of each private expense row.

Each cell is a whole percentage per item and enterprise (a share such as 12.5 is refused with a message and the cell keeps its share; a cleared cell is 0); the Total column shows how much of the item has been allocated. "Zero all values" clears the page shown.

Watch for:
- Make each row add up to 100 % if the whole cost is to be carried; a row below 100 % leaves the rest unallocated.
- Allocate on a sensible driver: area for cropping plant, stock numbers or DSE for yards and shearing sheds, time for wages.
- Net margins help compare enterprises, but dropping an enterprise does not usually save its share of fixed costs.
- There is one column for every enterprise, however many; the item''s name and its total stay at the left as you scroll.
- Leaving the screen stores every share in one go, zeros included; if that fails nothing is changed and the message says why. Shares of enterprises that have been deleted are removed.
- Private-expense shares are taken off the net margin like overheads, from the year''s private-expense lines.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (37, 'Scenarios', 350, 'Scenarios', 330, 0,
'SCENARIOS

A scenario is a named set of adjustment percentages, for example "Original", "Low prices" or "Expansion". One scenario is current at a time: its adjustments are the ones edited, applied by the copy of the base year and shown on the reports, and the loan schedules belong to it.

Scenario: choose the current scenario. Its description is shown below and can be typed over; Save keeps it.
New scenario: type the name and press Enter.
Rename scenario: type the new name and press Enter.
Delete selected scenario: removes the current scenario and its adjustments, after a question.
Copy a scenario: copies the adjustments of "Copy FROM" over those of "Copy TO", a quick start for a variation of an existing scenario.

Watch for:
- A new scenario is kept only when you press Save. Closing the screen before Save drops it, and the scenario current before stays current.
- Delete is offered only while a stored scenario is chosen. A new scenario always gets a number of its own, never that of a deleted one, so the loans of a deleted scenario never reappear under a new one.
- Copy carries every adjustment with its rule and factor. Each action is done whole or not at all: if it fails, nothing changes and the message says why.
- Two scenarios may share a name; the lists keep them apart, in the order they were made.
- Changing the current scenario does not change the later plan years until you copy the base year again.
- Describe each scenario''s assumptions in its description; months later it is the only record of why the figures are what they are.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (52, 'Backups: retrieving from another drive', 360, 'Retrieve from another folder or drive', 300, 0,
'RETRIEVE DATA FROM ANOTHER FOLDER OR DRIVE

Unpacks a backup archive made by "Backup to another folder or drive", from any folder, drive or memory stick, into a backup folder inside the program folder.

Original location file copied from: the folder of your last zip backup (your home folder before the first one); once you pick an archive, the folder it lies in.
Select folder containing the backup file: pick the archive (a .zip file) in the "Zipped data files" window.
Select folder to copy into: the backup folder it goes into (the demonstration set and the program''s folders are not offered; make one with "Create a Backup folder" first). "Retrieve from disk" then checks the archive: it must hold only the files of a data set, undamaged, of a version this program can read. An archive that would unpack to more than any data set holds, or to more than the disk has free, is refused before anything is written. Anything else is refused with a message and nothing is changed. A question then names the archive and the folder, and says when the backup already in that folder would be replaced; No changes nothing. When the archive lies on another drive you are reminded to insert it.
"Data copied" shows once the backup is in the folder. Your other files in that folder stay, and the archive itself is left where it was.

The current data is not changed: use File, "Retrieve (quick) from Hard disk into current data" and pick that folder to bring the data in.

Watch for:
- Copying into a folder replaces the backup it held; use a new folder if you want to keep it.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (53, 'Backups: to another drive', 370, 'Backup to another folder or drive', 20, 0,
'BACKUP CURRENT DATA TO ANOTHER FOLDER OR DRIVE

Writes the whole current data set as one zip archive into a folder you pick anywhere: another drive, a memory stick or a network folder. Keep at least one recent copy away from the farm office computer.

Default backup name: up to 20 letters and numbers, for example the business name; it is remembered for next time.
Name of zipped file (without the .zip): the default name followed by today''s date (year_month_day); type over it if you like.
The name may hold letters, numbers, "-" and "_" only; a space, a full stop or an accented letter is refused and the name goes back to its default, and an empty name is refused too.
"Select folder to backup to" picks the folder; the program folder itself is refused. "Compress data" makes the archive of the current data and checks it; if a file of that name is already there you are asked before it is replaced, and a folder on another drive gives a reminder to insert the disk. "Backup data to disk" then writes the archive into the folder; the old file of that name goes only once the new one is complete. The archive is written there under a work name ending in ".part", read back to check it and only then given its own name, also on a memory stick formatted FAT or exFAT; a copy that fails is removed, and a work file left by a backup that was cut off goes at the next zip backup into that folder or the next start. Nothing else there is touched. When the disk of the program folder is too full to pack the data, the message says so. "Backup complete" shows at the end, and the folder is offered by the zip retrieve next time. Nothing in the data folder is deleted.
A zip backup does not count as the quick backup: the program still asks about backing up at exit.

Watch for:
- Back up before large changes such as a copy of the base year, an import or a new business.
- Keep several dated archives rather than overwriting one.
- To bring an archive back, use "Retrieve from another folder or drive", then the quick retrieve.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (61, 'Backups: a new folder with a backup', 380, 'Create folder and backup current data', 70, 0,
'CREATE FOLDER AND BACKUP CURRENT DATA

Makes a new backup folder in the program folder and copies the current data into it in one step; useful before a large change, so you can go back to the state you were in.

Naming the folder: use capital letters, numbers, spaces and the characters - + # & ( ). Letters are turned to capitals. Dots, underscores, slashes, quotes and characters such as ! $ % * are refused, as are the names of the program''s own folders (DATA, SYSDATA, EXPORT, REPORTS, BMPS, INPUT, OUTPUT, BIN, AUTOENTRY, DEMO, DEMOBKUP and the like) and names already in use. The same names are refused by "Create a Backup folder".
A name that says what and when helps later, for example "BEFORE COPY 2025" or "BANK SUBMISSION".

The copy is checked before "Backup completed" shows. If it cannot be made, the message says why and the new folder is taken away again, so no empty folder is left looking like a backup. When the copy is done the program knows a backup has been made and does not ask about backing up at exit until the data changes again.');

-- concept
INSERT INTO concept (docid, chead, norder, mmenu, dname) VALUES (1, 'How a plan is built', 10, 0,
'HOW A PLAN IS BUILT

A plan describes one farm business over up to ten plan years. Work through it in this order:
1. Business details: the name and the start of the base year.
2. Cashflow rows and "Nominate some specific cashflow rows": the chart every amount is posted to, and the interest and tax settings.
3. Enterprises: create them, then select which run in each year. Paddocks and their allocation give crops and pastures their areas.
4. The opening balance sheet: trading accounts with their opening stock, land, plant and other assets, and the other balances.
5. The base year: gross margins of every enterprise, livestock and produce movements, closing values, and the non-enterprise income and costs.
6. Scenarios and adjustments, then "Copy base year with adjustments" to fill the later years.
7. Reports: cashflow, profit and loss, balance sheet and ratios.
Back up the data at each stage.');
INSERT INTO concept (docid, chead, norder, mmenu, dname) VALUES (2, 'Plan years and the base year', 20, 0,
'PLAN YEARS AND THE BASE YEAR

Every plan year is twelve months starting on the day and month of the start of the base year (Business details). A year is named by the calendar year in which it starts, so with a 1 July start the year 2025 runs from 1 July 2025 to 30 June 2026. Month 1 of every cashflow is the starting month.

The base year is the first plan year. It is entered in full detail and is the pattern for the later years, which are usually made by copying the base year with the adjustment percentages of a scenario. A plan has at most ten years; a year exists while at least one enterprise is marked Used in it.');
INSERT INTO concept (docid, chead, norder, mmenu, dname) VALUES (3, 'Cashflow rows and bands', 30, 0,
'CASHFLOW ROWS AND BANDS

Every amount of the plan is posted to a cashflow row, and every row belongs to one of twelve bands:
1 Sales, 2 Purchases, 3 Miscellaneous revenue, 4 Overheads: the profit and loss.
5 Trading accounts: livestock and produce on hand.
6 Other current assets, 7 Non-current assets, 8 Current liabilities, 9 Non-current liabilities, 10 Business capital: the balance sheet.
11 Private income, 12 Private expenses: the owners'' own money.
Each row carries its cash sign (receipt or payment) from its band, a sales tax type and an optional shortcut. Row 1 is the capital account and row 2 the sales tax account (named after GST or VAT); both are fixed.');
INSERT INTO concept (docid, chead, norder, mmenu, dname) VALUES (4, 'Gross margins', 40, 0,
'GROSS MARGINS

The gross margin of an enterprise is its income (sales, and the trading result of its stock or produce) less its direct costs (seed, fertiliser, sprays, animal health, feed, shearing, freight, commission), before overheads and finance. It is the usual yardstick for comparing enterprises and for deciding the enterprise mix.

Crop and pasture lines are entered per hectare and multiplied by the enterprise''s area for the year; livestock lines per head. A net margin also takes off the shares of overheads and of asset replacement costs that are allocated to the enterprise.');
INSERT INTO concept (docid, chead, norder, mmenu, dname) VALUES (5, 'Trading accounts', 50, 0,
'TRADING ACCOUNTS

A trading account follows the livestock of an enterprise, or the produce of a crop, through a year: opening stock + purchases + births or harvest + transfers in - sales - deaths or wastage - rations (feed) or seed - transfers out = closing stock. Stock is kept in subclasses (for example ewes, hoggets, lambs).

The trading profit is closing value - opening value + sales - purchases, adjusted for transfers. It counts the change in the value of stock on hand as income, which is why the closing values matter: they are set each year on the closing values screens, on a management and a taxation basis. The closing stock of one year is the opening stock of the next.');
INSERT INTO concept (docid, chead, norder, mmenu, dname) VALUES (6, 'Timing of lines', 60, 0,
'TIMING OF LINES

Every budget line and movement carries a timing code that says in which months of the plan year it falls:
- a month (1 to 12, counted from the start month): the whole amount falls in that month,
- a quarter (shown as Qtr- and the first month): the amount falls in months 1, 4, 7 and 10, or 2, 5, 8 and 11, or 3, 6, 9 and 12, so its yearly value is four times the amount,
- "All mths": the amount falls in every month, so its yearly value is twelve times the amount.
Timing decides the monthly bank balance, and so the overdraft interest and the peak debt.');
INSERT INTO concept (docid, chead, norder, mmenu, dname) VALUES (7, 'Sales tax (GST or VAT)', 70, 0,
'SALES TAX (GST OR VAT) IN THE PLAN

All prices and amounts are entered excluding the sales tax of the business''s country (GST in Australia and New Zealand, VAT in Great Britain). The program works out the sales tax on each taxable line (cashflow rows of tax type S) at the country''s rate and settles it on the sales tax account row, monthly or quarterly. The cashflow shows the sales tax paid and refunded, so the bank balance reflects the timing of sales tax, while the profit and loss is free of it.');
INSERT INTO concept (docid, chead, norder, mmenu, dname) VALUES (8, 'Scenarios and adjustments', 80, 0,
'SCENARIOS AND ADJUSTMENTS

A scenario is a named set of yearly adjustment percentages: for example prices up 2 % a year, costs up 4 % a year, or a 20 % fall in wool price in year 3. When the base year is copied into a later year, each value is multiplied by (100 + the year''s percentage) / 100.

Keep one scenario as the expected case and build others for what-if questions (low prices, a drought year, an expansion). Choose the current scenario on the Scenarios screen, then copy the base year again to see its effect.');
INSERT INTO concept (docid, chead, norder, mmenu, dname) VALUES (9, 'Backups', 90, 0,
'BACKUPS

All the business''s data is in the data folder. Back it up often:
- "Backup (quick) current data to Hard disk" copies it into a backup folder inside the program folder; "Create a backup folder" makes such folders, "Create a folder and backup current data" does both.
- "Backup current data to another folder or drive" writes a dated zip archive to another drive or a memory stick; keep one copy away from the office.
- "Retrieve (quick) from Hard disk into current data" brings a backup folder back after checking it; the current data is first saved in a new backup folder named SAFETY with the date and time, which you can retrieve in turn or delete once you are sure. An archive is first unpacked with "Retrieve data from another folder or drive".
- "Delete a folder" removes a backup folder after a question; files of yours kept in it are left, with the folder.
The program asks about backing up at exit whenever data has changed since the last backup; opening and leaving a screen or a report without changing anything does not count. If the program is stopped in the middle of a backup, a retrieve or an export, the next start removes the work files it left; a SAFETY folder appears only once its copy is complete.');
