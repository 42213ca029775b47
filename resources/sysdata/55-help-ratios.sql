-- The page on the ratios report (docu, and docugbr with the British wording).
INSERT INTO docu (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (39, 'Reports: ratios', 295, 'Ratios report', 295, 0,
'RATIOS REPORT

The ratios report gives the figures from which the usual farm-business ratios are worked out for one plan year, and the ratios themselves. The figures are on the management basis; the balance-sheet figures are those of the balance sheet of the year.

Year: the plan year. Choosing a year works every figure out again; the base year is shown when the screen opens.
Scenario: the current scenario, for your reference.
Opening and Closing: balance-sheet figures at the first and the last day of the year. Net (operating) profit shows the year before''s profit under Opening (nothing in the base year) and the year''s own under Closing: the profit of the profit and loss statement and the balance sheet.
Preview, Print, Pdf: the report with the figures as they stand and the ratios below them.

The figures:
- Owner''s equity: total assets less non-current and current liabilities, less the profit of the column.
- Each column places the bank by its own balance (the opening column by the opening balance): under current liabilities when it is overdrawn, under current assets when it is in credit, so neither is ever negative.
- Interest paid & received: overdraft and farm loan interest less interest received.
- Gross income: all income lines and sales of stock on income rows. Livestock and crop sales and expenses: the lines of those enterprises and their sale movements; produce fed out counts as a crop sale and a livestock expense.
- Total expenses: purchases and overheads, deaths, rations and produce fed out, and depreciation.

The ratios (both columns where a balance-sheet ratio has an opening):
- Equity ratio = Owner''s equity / Total assets; Debt ratio = liabilities / Total assets.
- Current ratio = Current assets / Current liabilities; Liquidity ratio = Liquid assets (current assets less stock) / Current liabilities.
- Return on assets = Net profit before interest / average total assets; Return on equity = Net profit / Owner''s equity.
- Interest cover = Net profit before interest / Interest; interest and total expenses as shares of gross income.
- Livestock and crop margins = (sales - expenses) / sales.

Watch for:
- A ratio whose divisor is 0 shows 0.
- Figures exclude GST. Interest is worked out from the monthly bank balance as the screen opens.');
INSERT INTO docugbr (docid, chead, norder, chead2, norder2, mmenu, dname) VALUES (39, 'Reports: ratios', 295, 'Ratios report', 295, 0,
'RATIOS REPORT

The ratios report gives the figures from which the usual farm-business ratios are worked out for one plan year, and the ratios themselves. The figures are on the management basis; the balance-sheet figures are those of the balance sheet of the year.

Year: the plan year. Choosing a year works every figure out again; the base year is shown when the screen opens.
Scenario: the current scenario, for your reference.
Opening and Closing: balance-sheet figures at the first and the last day of the year. Net (operating) profit shows the year before''s profit under Opening (nothing in the base year) and the year''s own under Closing: the profit of the profit and loss statement and the balance sheet.
Preview, Print, Pdf: the report with the figures as they stand and the ratios below them.

The figures:
- Owner''s equity: total assets less non-current and current liabilities, less the profit of the column.
- Each column places the bank by its own balance (the opening column by the opening balance): under current liabilities when it is overdrawn, under current assets when it is in credit, so neither is ever negative.
- Interest paid & received: overdraft and farm loan interest less interest received.
- Gross income: all income lines and sales of stock on income rows. Livestock and crop sales and expenses: the lines of those enterprises and their sale movements; produce fed out counts as a crop sale and a livestock expense.
- Total expenses: purchases and overheads, deaths, rations and produce fed out, and depreciation.

The ratios (both columns where a balance-sheet ratio has an opening):
- Equity ratio = Owner''s equity / Total assets; Debt ratio = liabilities / Total assets.
- Current ratio = Current assets / Current liabilities; Liquidity ratio = Liquid assets (current assets less stock) / Current liabilities.
- Return on assets = Net profit before interest / average total assets; Return on equity = Net profit / Owner''s equity.
- Interest cover = Net profit before interest / Interest; interest and total expenses as shares of gross income.
- Livestock and crop margins = (sales - expenses) / sales.

Watch for:
- A ratio whose divisor is 0 shows 0.
- Figures exclude VAT. Interest is worked out from the monthly bank balance as the screen opens.');
