// The search behind Save Under Size: the highest setting whose file fits a size.
#ifndef FENNICK_BUDGETSEARCH_H
#define FENNICK_BUDGETSEARCH_H

#include <QByteArray>

#include <atomic>
#include <functional>

struct BudgetSearch
{
    // The file of a setting: encoded exactly; empty when it cannot be made.
    std::function<QByteArray(int setting)> encode;
    // A cheap guess of the bytes at a setting, from something other than encoding
    // it whole; empty when there is none. The search corrects it by what the exact
    // encodes show, and only chooses what to encode by it.
    std::function<double(int setting)> estimate;
    // Told of each setting before it is encoded.
    std::function<void(int setting)> trying;
    // Told of each setting that becomes the highest known to fit.
    std::function<void(int setting)> fitted;
    // Set to stop before the next encode.
    const std::atomic<bool> *cancel = nullptr;
    // Whether two settings may be encoded at once, on two cores: not where every core
    // has a picture of its own (EngineUse::sideBySide).
    bool sideBySide = true;
};

struct BudgetSearchResult
{
    // The highest setting from first up to last whose file takes at most the limit,
    // or first - 1 when none does.
    int setting = 0;
    QByteArray bytes;
    int encodes = 0;
    bool cancelled = false;
};

// Bytes grow with the setting (quality, or width), so the answer lies between the
// highest setting seen to fit and the lowest seen not to. Every answer is confirmed
// by exact encodes, of it and of the setting above it, as halving the range
// confirms its own: guesses only choose which settings to encode. With a guess,
// the setting and the one above are encoded together, side by side where allowed.
BudgetSearchResult highestFitting(int first, int last, qint64 limitBytes, const BudgetSearch &search);

#endif
