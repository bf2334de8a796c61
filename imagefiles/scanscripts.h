// How a JPEG's coefficients are ordered in its scans: the ways tried for each part of them, and the smallest choice as measured on a sample.
#ifndef FENNICK_SCANSCRIPTS_H
#define FENNICK_SCANSCRIPTS_H

#include <cstddef>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

// Baseline, or progressive in the scans given.
struct ScanScript
{
    bool progressive = false;
    std::vector<jpeg_scan_info> scans;
};

// With its Huffman tables made for each scan, a progressive JPEG's scans are coded
// each on its own: the DC coefficients' scans, and each component's AC scans, take
// the bytes they take whatever the other parts' scans are. So each part's ways are
// measured apart (on a sample of the picture's rows: a few scripts that between them
// hold every way), and the smallest way of each part makes the script.
class ScanScriptSearch
{
public:
    explicit ScanScriptSearch(int components);
    // The scripts to write the sample in, baseline first.
    const std::vector<ScanScript> &measuringScripts() const { return scripts; }
    // The sample written in measuring script script, as libjpeg wrote it.
    void measure(size_t script, const unsigned char *jpeg, size_t length);
    // The script whose scans add up to the fewest bytes, each scan's coded data
    // counted scale times (the picture's rows over the sample's), its tables and
    // header once; baseline where that is fewer.
    ScanScript smallest(double scale) const;

private:
    struct Scan
    {
        int part; // 0 the DC coefficients, 1 + c component c's AC coefficients
        int way;
    };
    struct Bytes
    {
        double once = 0;   // tables and scan header
        double scaled = 0; // coded data
    };
    int components;
    std::vector<ScanScript> scripts;
    std::vector<std::vector<Scan>> parts; // each measuring script's scans, tagged
    std::vector<std::vector<Bytes>> measured;
};

#endif
