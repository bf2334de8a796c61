#include "scanscripts.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int waysEach = 3;

jpeg_scan_info scanOf(std::initializer_list<int> components, int first, int last, int high, int low)
{
    jpeg_scan_info scan{};
    scan.comps_in_scan = int(components.size());
    std::copy(components.begin(), components.end(), scan.component_index);
    scan.Ss = first;
    scan.Se = last;
    scan.Ah = high;
    scan.Al = low;
    return scan;
}

// The DC coefficients' ways: libjpeg's (every component together, their lowest bit
// last), each component apart, and the first apart with the rest together.
std::vector<jpeg_scan_info> dcWay(int way, int components)
{
    std::vector<jpeg_scan_info> scans;
    const auto together = [&](int from, int high, int low) {
        jpeg_scan_info scan = scanOf({}, 0, 0, high, low);
        for (int c = from; c < components; ++c)
            scan.component_index[scan.comps_in_scan++] = c;
        scans.push_back(scan);
    };
    switch (way) {
    case 0:
        together(0, 0, 1);
        together(0, 1, 0);
        break;
    case 1:
        for (int c = 0; c < components; ++c)
            scans.push_back(scanOf({c}, 0, 0, 0, 0));
        break;
    default:
        scans.push_back(scanOf({0}, 0, 0, 0, 0));
        if (components > 1)
            together(1, 0, 0);
        break;
    }
    return scans;
}

// The first component's AC ways (luma's, in a YCbCr JPEG): libjpeg's, in two bands
// and three bits; its first two coefficients before the rest, with their lowest bit
// last; and the same in one pass. On the mate photos re-saved at quality 75 the best
// of the last two saved 15.7% where libjpeg's saved 12.5%; at their own quality
// libjpeg's wins on five of the sixteen.
std::vector<jpeg_scan_info> firstAcWay(int way)
{
    switch (way) {
    case 0:
        return {scanOf({0}, 1, 5, 0, 2), scanOf({0}, 6, 63, 0, 2), scanOf({0}, 1, 63, 2, 1), scanOf({0}, 1, 63, 1, 0)};
    case 1:
        return {scanOf({0}, 1, 2, 0, 1), scanOf({0}, 3, 63, 0, 1), scanOf({0}, 1, 63, 1, 0)};
    default:
        return {scanOf({0}, 1, 2, 0, 0), scanOf({0}, 3, 63, 0, 0)};
    }
}

// The other components' AC ways (chroma's): libjpeg's, its lowest bit last, or one
// pass.
std::vector<jpeg_scan_info> otherAcWay(int component, int way)
{
    if (way == 0)
        return {scanOf({component}, 1, 63, 0, 1), scanOf({component}, 1, 63, 1, 0)};
    return {scanOf({component}, 1, 63, 0, 0)};
}

std::vector<jpeg_scan_info> partWay(int part, int way, int components)
{
    if (part == 0)
        return dcWay(way, components);
    return part == 1 ? firstAcWay(way) : otherAcWay(part - 1, way);
}

bool isMarker(const unsigned char *at, const unsigned char *end, unsigned char code)
{
    return at + 1 < end && at[0] == 0xFF && at[1] == code;
}

} // namespace

ScanScriptSearch::ScanScriptSearch(int components) : components(components)
{
    scripts.push_back({});
    parts.emplace_back();
    for (int way = 0; way < waysEach; ++way) {
        ScanScript script{true, {}};
        std::vector<Scan> tags;
        // The other components have two ways, which the first two scripts measure: the
        // third leaves their AC coefficients out, as libjpeg allows of a script (only
        // the DC coefficients of every component must be sent).
        const int measuredParts = way < 2 ? components : 1;
        for (int part = 0; part <= measuredParts; ++part) {
            for (const jpeg_scan_info &scan : partWay(part, way, components)) {
                script.scans.push_back(scan);
                tags.push_back({part, way});
            }
        }
        scripts.push_back(script);
        parts.push_back(tags);
    }
    measured.resize(scripts.size());
}

// libjpeg writes each scan's tables (DHT) right before its header (SOS), and the
// coded data runs to the next marker: an FF not followed by a stuffed 00.
void ScanScriptSearch::measure(size_t script, const unsigned char *jpeg, size_t length)
{
    std::vector<Bytes> &scans = measured.at(script);
    scans.clear();
    const unsigned char *at = jpeg + 2, *end = jpeg + length;
    double tables = 0;
    while (at + 4 <= end && at[0] == 0xFF && !isMarker(at, end, 0xD9)) {
        const size_t segment = 2 + (size_t(at[2]) << 8 | at[3]);
        if (isMarker(at, end, 0xC4)) {
            tables += double(segment);
        } else if (isMarker(at, end, 0xDA)) {
            const unsigned char *data = at + segment, *next = data;
            while (next + 1 < end && !(next[0] == 0xFF && next[1] != 0))
                ++next;
            scans.push_back({tables + double(segment), double(next - data)});
            tables = 0;
            at = next;
            continue;
        }
        at += segment;
    }
}

ScanScript ScanScriptSearch::smallest(double scale) const
{
    const auto bytes = [scale](const Bytes &scan) { return scan.once + scan.scaled * scale; };
    // A script the parse did not fully follow counts as not measured.
    const auto followed = [&](size_t script) { return measured[script].size() == scripts[script].scans.size(); };
    double baseline = measured.front().size() == 1 ? 0 : std::numeric_limits<double>::max();
    for (const Bytes &scan : measured.front())
        baseline += bytes(scan);
    // Each part's bytes in each way.
    std::vector<std::vector<double>> partBytes(size_t(components) + 1,
                                               std::vector<double>(waysEach, std::numeric_limits<double>::max()));
    for (size_t script = 1; script < scripts.size(); ++script) {
        if (!followed(script))
            continue;
        std::vector<double> sums(partBytes.size(), 0);
        std::vector<int> wayOf(partBytes.size(), -1);
        for (size_t scan = 0; scan < parts[script].size(); ++scan) {
            sums[size_t(parts[script][scan].part)] += bytes(measured[script][scan]);
            wayOf[size_t(parts[script][scan].part)] = parts[script][scan].way;
        }
        for (size_t part = 0; part < partBytes.size(); ++part) {
            if (wayOf[part] >= 0)
                partBytes[part][size_t(wayOf[part])] = std::min(partBytes[part][size_t(wayOf[part])], sums[part]);
        }
    }
    ScanScript chosen{true, {}};
    double progressive = 0;
    for (size_t part = 0; part < partBytes.size(); ++part) {
        const auto least = std::min_element(partBytes[part].begin(), partBytes[part].end());
        progressive += *least;
        for (const jpeg_scan_info &scan : partWay(int(part), int(least - partBytes[part].begin()), components))
            chosen.scans.push_back(scan);
    }
    return baseline <= progressive ? ScanScript{} : chosen;
}
