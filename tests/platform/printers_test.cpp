/*
 * Checks how a stored printer name is matched against the names of the installed printers, with an
 * empty string for no match.
 */
#include "platform/printers.h"

#include <gtest/gtest.h>

using tv::platform::installedPrinterFor;

TEST(Printers, AStoredNameFindsTheInstalledPrinterItStandsFor)
{
    const QStringList installed{"Office laser", "PDF995 Printer Driver", "PDFCreator", "Office laser 2"};
    EXPECT_EQ(installedPrinterFor("Office laser", installed), "Office laser") << "an exact name wins";
    // The stored name is just the start of the installed one, and the installed name comes back.
    EXPECT_EQ(installedPrinterFor("PDF995", installed), "PDF995 Printer Driver");
    EXPECT_EQ(installedPrinterFor("PDFCreator", installed), "PDFCreator");
    EXPECT_EQ(installedPrinterFor("pdf995", installed), "") << "letter case counts, as at start-up";
    EXPECT_EQ(installedPrinterFor("Gone", installed), "");
    EXPECT_EQ(installedPrinterFor("", installed), "");
}
