// Loading a table of 1,000 to 100,000 rows: the time per row should stay flat (linear growth).
#include "BenchUtil.h"
#include "engine/files.h"
#include "quorin/BaseCSV.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

int main()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "kelvoran-bench-XXXXXX").string();
    std::string dir = ::mkdtemp(tmpl.data());
    auto& fs = engine::FileSystem::instance();
    fs.clearSearchPaths();
    fs.addSearchPath(dir);

    const int sizes[] = {1000, 10000, 100000};
    double perRow[3];
    for (int k = 0; k < 3; ++k)
    {
        std::string name = "rows" + std::to_string(sizes[k]) + ".csv";
        {
            std::ofstream out(dir + "/" + name, std::ios::binary);
            out << "id,name,level,price,info\r\n";
            for (int r = 0; r < sizes[k]; ++r)
                out << 100000 + r << ",名将" << r << "," << r % 90 << "," << r * 7 << ",说明文字\r\n";
        }
        int64_t ns = medianNs(5,
                              [&]
                              {
                                  quorin::BaseCSV table;
                                  table.load(name.c_str());
                                  if (table.rows() != sizes[k] + 1) std::printf("unexpected row count\n");
                              });
        perRow[k] = double(ns) / sizes[k];
        std::printf("%7d rows: %8.2f ms  %6.1f ns/row\n", sizes[k], ns / 1e6, perRow[k]);
    }
    // A small table stays in the cache, so the first ratio also holds the cost of memory itself.
    std::printf("ratio per row 100,000 / 1,000:  %.2f (linear: about 1)\n", perRow[2] / perRow[0]);
    std::printf("ratio per row 100,000 / 10,000: %.2f\n", perRow[2] / perRow[1]);
    std::filesystem::remove_all(dir);
    return 0;
}
