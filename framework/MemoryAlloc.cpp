/*
 * Owns one heap block, freed on destruction and grown only by replacement.
 */
#include "framework/MemoryAlloc.h"

#include <new>

namespace TNC {

CMemoryAlloc::~CMemoryAlloc() { delete[] m_block; }

bool CMemoryAlloc::EnsureSize(unsigned n)
{
    // An n of 0 always succeeds, even with no block, since 0 >= 0.
    if (m_size >= n)
        return true;
    delete[] m_block;
    m_block = new (std::nothrow) unsigned char[n];
    m_size = m_block ? n : 0;
    return m_block != nullptr;
}

}  // namespace TNC
