#pragma once
#include <QDate>
#include <QString>

namespace tv::shell {

// A colour as the settings keep it: red + 256 x green + 65536 x blue.
constexpr int rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
constexpr int redOf(int c) { return c & 0xff; }
constexpr int greenOf(int c) { return (c >> 8) & 0xff; }
constexpr int blueOf(int c) { return (c >> 16) & 0xff; }

// The program-wide settings. Start-up owns the one instance and hands it to
// every screen; screens exchange state through it, the tables and gentemp.
// Every member starts at the value the program starts with; start-up fills
// in the ones that come from the machine or the data set.
struct Globals {
    // Colours of every screen.
    int globalcolour = rgb(255, 255, 255);
    int gbltask = rgb(231, 243, 254);
    int gblbdr = rgb(139, 150, 186);
    int gblhdb = rgb(255, 255, 255);
    int gblhdf = rgb(0, 0, 0);
    int gbldisback = rgb(255, 255, 255);
    int gblsh = rgb(255, 255, 255);
    int gblshd = rgb(255, 255, 255);
    int gblgdark = rgb(182, 248, 205);
    int gbldesktop = rgb(255, 255, 255);

    // Colours of the hubs (each hub sets its own when it opens).
    int gbldisablemenu = rgb(0, 128, 192);
    int gblselectmenu = rgb(128, 128, 255);
    int gblselected = rgb(0, 128, 0);
    int gbltopmenu = rgb(255, 255, 128);

    // Rotation palette gc1..gc17 (index 0 unused).
    int gc[18] = {0,
                  rgb(255, 240, 240), rgb(255, 230, 230), rgb(255, 220, 220), rgb(235, 235, 255), rgb(225, 225, 255),
                  rgb(215, 215, 255), rgb(230, 230, 230), rgb(220, 220, 230), rgb(210, 210, 210), rgb(245, 225, 245),
                  rgb(245, 215, 245), rgb(225, 255, 225), rgb(190, 255, 190), rgb(150, 255, 150), rgb(255, 255, 230),
                  rgb(255, 255, 200), rgb(255, 255, 255)};

    int gblscrwdth = 0;
    int gblscrhgt = 0;
    int globalblkscr = 0;
    QString gbldrive;

    QString gbldefaultprinter;
    int gblprinter = 0;
    QString gblprintername;

    QString gblcountry;
    QString gblrations;
    QString gblhectares;
    QString gblha;
    QString gblgst;

    QDate gbldepsdate;
    QDate gbldepfdate;
    int gblyear = 0;
    int gblreporttype = 0;
    double gblpl = 0;
    double gbltax = 0;
    int gbldocid = 0;
    int gblsimple = 0;
    // gblsimple holds a hub mode only once start-up has shown a hub; until
    // then nothing may take it for the mode in force.
    bool hubModeInForce = false;
    // Set once the Utilities access code has been entered: for the rest of
    // the run the maintainers' tools (the help viewer's edit mode) work.
    bool maintainerRun = false;
    double gbl34 = 0, gbl35 = 0, gbl36 = 0;
    double globalwhpf = 0, globalwhpf7 = 0, globalcab = 0;
};

} // namespace tv::shell
