// A growable scratch block with one owner.
#pragma once

namespace TNC {

class CMemoryAlloc {
public:
    CMemoryAlloc() = default;
    // Not copyable: two owners of one block would free it twice.
    CMemoryAlloc(const CMemoryAlloc&) = delete;
    CMemoryAlloc& operator=(const CMemoryAlloc&) = delete;
    ~CMemoryAlloc();

    // Nothing when the block already holds n bytes; else replaces it with a new block of n bytes
    // (contents are not kept). Returns false, leaving the object empty, when allocation fails.
    bool EnsureSize(unsigned n);
    unsigned char* AddressPtr() const { return m_block; }
    unsigned Size() const { return m_size; }

private:
    unsigned char* m_block = nullptr;
    unsigned m_size = 0;
};

}  // namespace TNC
