/*
 * Seeds the clock source from both halves of the millisecond time and cycles scripted values by a
 * running count.
 */
#include "risk/randomsource.h"

#include <QDateTime>

namespace tv::risk {

ClockRandom::ClockRandom() : gen_(quint32(QDateTime::currentMSecsSinceEpoch() ^ (QDateTime::currentMSecsSinceEpoch() >> 32))) {}

double ScriptedRandom::next()
{
    if (values_.isEmpty())
        return 0;
    return values_[drawn_++ % values_.size()];
}

} // namespace tv::risk
