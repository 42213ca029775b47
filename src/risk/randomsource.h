#pragma once
#include <QList>
#include <QRandomGenerator>

namespace tv::risk {

// Uniform values from 0 up to but excluding 1.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

// Seeded from the clock when made.
class ClockRandom : public RandomSource {
public:
    ClockRandom();
    double next() override { return gen_.generateDouble(); }

private:
    QRandomGenerator gen_;
};

// A scripted stand-in for tests: the values given, in turn, over and over.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(QList<double> values) : values_(std::move(values)) {}
    double next() override;
    int drawn() const { return drawn_; }

private:
    QList<double> values_;
    int drawn_ = 0;
};

} // namespace tv::risk
