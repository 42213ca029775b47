#pragma once
#include <QList>
#include <QMap>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class QPagedPaintDevice;

namespace tv::platform {

// A banded report layout, kept as a JSON text file in the program folder's
// reports folder (one per report the screens name). Texts may hold fields in
// braces: {busname}, {date}, {title}, {page}, {pages}, {count}, any parameter
// the caller passes, and in group and detail bands any field of the row.
//
//   {
//     "title": "Paddocks",
//     "page": {"size": "A4", "orientation": "portrait", "margins": [12, 12, 12, 12]},
//     "font": {"family": "DejaVu Sans", "size": 9},
//     "titleBand":  [{"left": "{busname}", "bold": true, "size": 14}],
//     "pageHeader": [{"left": "{busname}"}],
//     "columns": [{"field": "cname", "heading": "Name", "width": 30},
//                 {"field": "size", "heading": "Hectares", "width": 12, "format": "#,##0.00"}],
//     "groups": [{"field": "soil", "header": [{"left": "Soil {soil}", "bold": true}],
//                 "footer": {"label": "Total {soil}", "totals": ["size"]}}],
//     "summary": {"label": "Total", "totals": ["size"], "lines": [{"left": "{count} paddocks"}]},
//     "pageFooter": [{"left": "Printed {date}", "right": "Page {page} of {pages}"}],
//     "sections": [{"list": "account", "header": [{"left": "Account", "bold": true}],
//                   "columns": [{"field": "caption", "heading": "", "width": 30}]}]
//   }
//
// The title band opens the first page; where a layout has one, the page
// header starts on page 2 (both name the business and the report), else it
// stands on every page. The footer stands on every page.
//
// Sections are further tables printed after the summary, one after another,
// each over a named list of rows of the data (ReportData::lists) with its own
// columns and headings; a section whose list is empty prints its header only.
//
// A line has left, center and right texts, bold and size (points). Column
// widths are shares of the printable width; align is left, center or right
// (numbers default to right). A number format is a pattern such as "0",
// "#,##0.00" or "(#,##0)" (negatives in brackets); "blankZero" shows 0 as
// nothing; "date" gives a date pattern ("dd/MM/yyyy" by default) for date
// values and ISO date text; "wrap": true prints a long text (a help page)
// wrapped over as many lines and pages as it takes, paragraph by paragraph,
// where other cells are cut to one line. Groups break where their field's value changes,
// so rows come sorted by the group fields; totals are sums over the group of
// the figures as their column prints them.
// "keepWithNext" names a field of the rows: a row where it holds true (a
// heading the screen writes as a row) stays on the page with the row after
// it, so a heading never stands alone at the foot of a page; blank rows
// under it do not count, it stays with the next row that prints.
// A footer or the summary may also hold "rows" of values placed under the
// columns, each cell a text with fields in braces (a parameter such as a
// month-end balance), formatted by its column when it reads as a number:
//   "rows": [{"label": "Bank balance", "bold": true, "cells": {"m1": "{tot1}", "m2": "{tot2}"}}]
struct ReportLine {
    QString left, center, right;
    bool bold = false;
    double size = 0; // 0: the report's font size
};

struct ReportColumn {
    QString field;
    QString heading;
    double width = 10;
    Qt::Alignment align = Qt::AlignLeft;
    bool alignGiven = false;
    QString format;  // number pattern, empty: as the value reads
    QString date;    // date pattern
    bool blankZero = false;
    bool isDate = false;
    bool wrap = false; // long text over as many lines (and pages) as it takes
};

struct ReportValueRow {
    QString label;
    bool bold = false;
    QList<QPair<QString, QString>> cells; // column field, text
};

struct ReportTotals {
    QString label;
    QStringList totals;
    QList<ReportValueRow> rows;
    QList<ReportLine> lines;
};

struct ReportGroup {
    QString field;
    QList<ReportLine> header;
    ReportTotals footer;
};

struct ReportSection {
    QString list;
    QList<ReportLine> header;
    QList<ReportColumn> columns;
    bool headings = true;
};

struct ReportLayout {
    QString name;
    QString title;
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{12, 12, 12, 12}; // millimetres
    QString fontFamily;
    double fontSize = 9;
    QList<ReportLine> titleBand;
    QList<ReportLine> pageHeader;
    QList<ReportLine> pageFooter;
    QList<ReportColumn> columns;
    bool headings = true;
    QString keepWithNext; // a row field: true keeps the row with the next
    QList<ReportGroup> groups;
    ReportTotals summary;
    bool hasSummary = false;
    QList<ReportSection> sections;

    // Parses a layout; throws tv::Error naming what is wrong.
    static ReportLayout fromJson(const QByteArray& json, const QString& name);
    static ReportLayout load(const QString& path);
};

// The rows a report runs over (a work table or query result) and the values of
// its parameters. Rows are taken in the order given.
struct ReportData {
    QList<QVariantMap> rows;
    QVariantMap params;
    QMap<QString, QList<QVariantMap>> lists; // rows of the layout's sections, by list name
};

// The layout file of a named report in the program folder: reports/<name>.json,
// names found without regard to letter case.
QString reportLayoutPath(const QString& programFolder, const QString& name);
ReportLayout loadReportLayout(const QString& programFolder, const QString& name);

// A cell as the layout's column shows it.
QString formatCell(const ReportColumn& column, const QVariant& value);
// A number as the column shows it: rounded to its format's decimals (as it
// reads when it has no format). Totals add these, so a total is the sum of
// the figures printed above it.
double printedValue(const ReportColumn& column, double value);
// A number under a pattern such as "#,##0.00".
QString formatNumber(double value, const QString& pattern);
// Money as every printed report shows it, in a layout's columns ("(#,##0)",
// "(#,##0.00)") and in the texts a screen hands it: thousands separators and
// a negative amount in brackets.
QString formatMoney(double value, int decimals = 0);

// Draws the report on any paged device (a QPrinter, a QPdfWriter), setting the
// device's page size, orientation and margins from the layout. Returns the
// number of pages. Throws tv::Error when the device cannot be painted on.
int renderReport(const ReportLayout& layout, const ReportData& data, QPagedPaintDevice& device);

// The report as a PDF file, written by the program itself. The file appears
// only when complete. Throws tv::Error.
int writeReportPdf(const ReportLayout& layout, const ReportData& data, const QString& path);

// The report sent to the installed printer of that name, without a dialog.
// Throws tv::Error when the printer is not installed or refuses the job.
int printReport(const ReportLayout& layout, const ReportData& data, const QString& printerName);

} // namespace tv::platform
