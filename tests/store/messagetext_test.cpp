/*
 * Compares the helpers that word messages with their exact output: quoting a field, writing a
 * number, and naming a file and line. They work on plain values, so no database is set up.
 */
#include "store/messagetext.h"

#include <gtest/gtest.h>

using namespace tv;

TEST(QuoteField, ShortPrintableCutAndClean)
{
    struct Case {
        QString in;
        QString out;
    };
    const QString nul = QString(QChar(0));
    // Outer spaces are trimmed, and each control character becomes one question mark, so \r\n
    // gives two. Forty characters pass whole; the forty-first brings the cut and the dots. A
    // complete surrogate pair is kept, but half of one is replaced.
    const Case cases[] = {
        {QStringLiteral("  12,500 "), QStringLiteral("\"12,500\"")},
        {QStringLiteral("a\tb\r\nc") + nul, QStringLiteral("\"a?b??c?\"")},
        {QString(40, u'x'), QStringLiteral("\"") + QString(40, u'x') + QStringLiteral("\"")},
        {QString(41, u'x'), QStringLiteral("\"") + QString(40, u'x') + QStringLiteral("...\"")},
        {QStringLiteral("caf\u00e9 \U0001F404"), QStringLiteral("\"caf\u00e9 \U0001F404\"")},
        {QString(QChar(0xD800)) + QStringLiteral("x"), QStringLiteral("\"?x\"")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quoteField(c.in), c.out) << c.in.toStdString();
}

TEST(QuoteField, HugeFieldGivesShortMessage)
{
    const QString huge(20'000'000, u'9');
    // 40 digits kept, three dots and two quotes make 45.
    EXPECT_EQ(quoteField(huge).size(), 45);
}

TEST(NumberForMessage, NeverWrapped)
{
    // Huge values take the exponent form, which keeps the message short where plain digits would
    // run to 309.
    EXPECT_EQ(numberForMessage(1e308), QStringLiteral("1e+308"));
    EXPECT_EQ(numberForMessage(-1e308), QStringLiteral("-1e+308"));
    EXPECT_EQ(numberForMessage(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(numberForMessage(99999), QStringLiteral("99999"));
    EXPECT_EQ(numberForMessage(std::numeric_limits<double>::infinity()), QStringLiteral("infinity"));
}

TEST(FileLineMessage, NamesFileLineProblemRemedy)
{
    EXPECT_EQ(fileLineMessage(QStringLiteral("crops.csv"), 3, QStringLiteral("the area is negative."), QStringLiteral("Enter 0 or more.")),
              QStringLiteral("Line 3 of crops.csv: the area is negative. Enter 0 or more."));
    EXPECT_EQ(fileLineMessage(QStringLiteral("NCL.csv"), 0, QStringLiteral("it is not a text file.")),
              QStringLiteral("NCL.csv: it is not a text file."));
}
