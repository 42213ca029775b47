-- Loan types of the loan schedules: 1 is repaid by equal yearly payments,
-- 2 by equal yearly principal with interest on what is owed.
INSERT INTO loantype (num, typename) VALUES (1, 'Amortised loan');
INSERT INTO loantype (num, typename) VALUES (2, 'Term loan');
