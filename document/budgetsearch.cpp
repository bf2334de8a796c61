#include "budgetsearch.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "workerthreads.h"

namespace {

class Search
{
public:
    Search(int first, int last, qint64 limitBytes, const BudgetSearch &search)
        : limit(limitBytes), how(search), fitting(first - 1), tooLarge(last + 1)
    {
    }
    BudgetSearchResult run();

private:
    bool stopped() const { return how.cancel && how.cancel->load(); }
    void measure(int setting);
    void measureBoth(int setting, int next);
    void record(int setting, QByteArray bytes);
    int guessedBoundary();
    double corrected(int setting);

    const qint64 limit;
    const BudgetSearch &how;
    BudgetSearchResult result;
    // Everything between them is unknown; fitting fits and tooLarge does not (one
    // below first and one above last stand for the ends).
    int fitting;
    int tooLarge;
    // Exact bytes by setting.
    std::map<int, qint64> measured;
    int rounds = 0;
};

// Guesses land within a setting or two of the answer within a few rounds; should
// they not, halving the range still ends the search.
constexpr int guidedRounds = 6;

BudgetSearchResult Search::run()
{
    while (tooLarge - fitting > 1) {
        if (stopped()) {
            result.cancelled = true;
            return result;
        }
        const int guess = rounds++ < guidedRounds ? guessedBoundary() : fitting + (tooLarge - fitting) / 2;
        // To confirm an answer takes it and the setting above it: a guess asks for
        // both, halving for one.
        if (how.estimate && guess > fitting && guess + 1 < tooLarge)
            measureBoth(guess, guess + 1);
        else
            measure(guess > fitting ? guess : fitting + 1);
    }
    result.setting = fitting;
    return result;
}

void Search::measure(int setting)
{
    if (how.trying)
        how.trying(setting);
    ++result.encodes;
    record(setting, how.encode(setting));
}

void Search::measureBoth(int setting, int next)
{
    if (!how.sideBySide) {
        // The higher first: what it needs serves the lower too, which needs no
        // encode once the higher fits.
        measure(next);
        if (!stopped() && setting > fitting)
            measure(setting);
        return;
    }
    if (how.trying)
        how.trying(setting);
    result.encodes += 2;
    AwaitedWork awaited;
    const QFuture<QByteArray> above = runAside([this, next] { return how.encode(next); });
    awaited.add(above);
    QByteArray bytes = how.encode(setting);
    record(setting, std::move(bytes));
    record(next, above.result());
}

void Search::record(int setting, QByteArray bytes)
{
    if (!bytes.isEmpty())
        measured[setting] = bytes.size();
    if (setting <= fitting || setting >= tooLarge)
        return;
    const bool fits = !bytes.isEmpty() && bytes.size() <= limit;
    if (fits) {
        fitting = setting;
        result.bytes = std::move(bytes);
        if (how.fitted)
            how.fitted(setting);
    } else {
        tooLarge = setting;
    }
}

// The estimate scaled by how far off it was at the exact encodes around setting:
// between the nearest on either side, by the ratio in between; beyond them all, by
// the ratio at the nearest, and with the growth the last two show when they are
// far enough apart to show it.
double Search::corrected(int setting)
{
    const double bytes = how.estimate(setting);
    if (measured.empty())
        return bytes;
    const auto ratioAt = [this](std::map<int, qint64>::const_iterator known) {
        const double estimated = how.estimate(known->first);
        return estimated > 0 ? double(known->second) / estimated : 1.0;
    };
    const auto above = measured.lower_bound(setting);
    if (above != measured.end() && above->first == setting)
        return double(above->second);
    if (above != measured.end() && above != measured.begin()) {
        const auto below = std::prev(above);
        const double share = double(setting - below->first) / (above->first - below->first);
        return bytes * (ratioAt(below) * (1 - share) + ratioAt(above) * share);
    }
    const auto nearest = above == measured.end() ? std::prev(above) : above;
    const auto next = above == measured.end() ? (nearest == measured.begin() ? nearest : std::prev(nearest))
                                              : std::next(nearest);
    const bool showsGrowth = next != measured.end() && next != nearest && nearest->first > 0 && next->first > 0
                             && std::abs(next->first - nearest->first) * 20 >= nearest->first && next->second > 0
                             && nearest->second > 0;
    if (!showsGrowth)
        return bytes * ratioAt(nearest);
    // Bytes as a power of the setting, through the two.
    const double power = std::log(double(next->second) / nearest->second) / std::log(double(next->first) / nearest->first);
    return nearest->second * std::pow(double(setting) / nearest->first, power);
}

// The highest setting in the range the corrected estimate says fits; fitting when
// it says none does. Without an estimate, the middle.
int Search::guessedBoundary()
{
    if (!how.estimate)
        return fitting + (tooLarge - fitting) / 2;
    // Budgets beyond the highest setting or below the lowest are common: one
    // estimate tells.
    if (corrected(tooLarge - 1) <= double(limit))
        return tooLarge - 1;
    if (corrected(fitting + 1) > double(limit))
        return fitting;
    int low = fitting + 1, high = tooLarge - 1;
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        if (corrected(middle) <= double(limit))
            low = middle;
        else
            high = middle;
    }
    return low;
}

} // namespace

BudgetSearchResult highestFitting(int first, int last, qint64 limitBytes, const BudgetSearch &search)
{
    return Search(first, last, limitBytes, search).run();
}
