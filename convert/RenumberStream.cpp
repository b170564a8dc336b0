#include "convert/RenumberStream.h"

#include <algorithm>
#include <cstring>

void RenumberStream(const TReadText& read, TByteBuffer& out, std::size_t piece, TTextPieces& pieces,
                    TPositionalForms positional, std::size_t part)
{
    // Room for a part and the few bytes a part may leave to the next.
    constexpr std::size_t kLeft = 256;
    part = std::max<std::size_t>(part, 1);
    TByteBuffer input;
    input.reserve(part + kLeft);
    TRenumberState state;
    for (;;) {
        if (input.capacity() - input.size() < part)
            input.reserve(input.size() + part); // held back beyond kLeft: grown, never met
        const std::size_t got = read(input.data() + input.size(), part);
        input.resize(input.size() + got);
        const bool last = got == 0;
        const std::size_t done = RenumberTextPart(input.view(), last, state, out, piece, &pieces, positional);
        if (last)
            return;
        if (done == 0)
            continue;
        pieces.Settle();
        std::memmove(input.data(), input.data() + done, input.size() - done);
        input.resize(input.size() - done);
    }
}
