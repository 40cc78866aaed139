// Matrix text as "text" values and data files give it: a header whose first two numbers are the
// row and column counts (up to a line break or ":"), then the elements.
#include "fuzz/FuzzCheck.h"
#include "uicontrol/CMatrixUI.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace TNC;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A data file's bytes are read up to their end, not a terminator: an exact-size copy lets
    // AddressSanitizer see any read past it.
    std::vector<char> bytes(data, data + size);
    std::vector<double> values;
    int rows = -1, columns = -1;
    const bool read = CMatrixUI::ReadMatrixText(bytes.data(), bytes.data() + size, values, rows, columns);
    FUZZ_CHECK(rows >= 0 && columns >= 0);
    FUZZ_CHECK((long long)values.size() <= CMatrixUI::kMaxElements);
    FUZZ_CHECK(values.size() <= size);
    if (!read)
        FUZZ_CHECK(rows == 0 && columns == 0 && values.empty());

    // A "text" value: terminated, through the attribute. Shapes are kept small enough that a run
    // stays fast (large ones are refused or read above).
    const std::string text(bytes.begin(), bytes.end());
    CMatrixUI matrix;
    if (!read || (long long)rows * columns <= 100000 || !CMatrixUI::ShapeFits(rows, columns)) {
        matrix.ShellAttribute("text", text.c_str());
        const int r = matrix.GetRows(), c = matrix.GetColumns();
        if (r > 0) {
            FUZZ_CHECK(CMatrixUI::ShapeFits(r, c));
            FUZZ_CHECK(matrix.GetValues().size() >= size_t(r) * size_t(c));
            const std::string printed = FuzzPrinted([&](FILE* f) { matrix.PrintToFile(f); });
            FUZZ_CHECK(!printed.empty());
            CMatrixUI product;
            product.Multiply(&matrix, &matrix);
            matrix.Addition(&matrix, &matrix);
        } else {
            FUZZ_CHECK(c == 0 && matrix.GetValues().empty());
        }
    }
    return 0;
}
