-- Wheat's fertiliser in 2026 entered paddock by paddock: River flat (115 ha)
-- gets more MAP and urea per hectare than Windmill (175 ha). The two
-- paddocks together take the tonnes the whole-crop lines had (29 t of each),
-- so the enterprise's margin and the cashflow stay as they were.
--   MAP at 1,800 a tonne:  0.135 t/ha x 115 = 27,945;  0.077 t/ha x 175 = 24,255
--   urea at 1,600 a tonne: 0.1175 t/ha x 115 = 21,620; 0.0885 t/ha x 175 = 24,780
-- The whole-crop lines become River flat's; Windmill's are new lines
-- numbered from the counter row "items", which is raised past them.

UPDATE items SET paddid = 1, qnt = 0.135, amt = 27945
  WHERE nyear = 2026 AND entid = 1 AND descp = 'MAP fertiliser';
UPDATE items SET paddid = 1, qnt = 0.1175, amt = 21620
  WHERE nyear = 2026 AND entid = 1 AND descp = 'Urea top-dressing';

INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete)
  SELECT (SELECT nprevno FROM counter WHERE cfilename = 'items'), nglid, npr, nyear, entid, nband, descp,
         0.077, 24255, nmth, 4, 0, 0
  FROM items WHERE nyear = 2026 AND entid = 1 AND descp = 'MAP fertiliser';
INSERT INTO items (num, nglid, npr, nyear, entid, nband, descp, qnt, amt, nmth, paddid, nca, ldelete)
  SELECT (SELECT nprevno FROM counter WHERE cfilename = 'items') + 1, nglid, npr, nyear, entid, nband, descp,
         0.0885, 24780, nmth, 4, 0, 0
  FROM items WHERE nyear = 2026 AND entid = 1 AND descp = 'Urea top-dressing' AND paddid = 1;
UPDATE counter SET nprevno = nprevno + 2 WHERE cfilename = 'items';

-- The ewes' supplementary feed priced per head of the flock's 2,000 like
-- their other lines (9,000 in 2026 is 4.50 a head).
UPDATE items SET qnt = 2000 WHERE entid IN (5, 15, 25) AND descp = 'Supplementary feed';
