/*
 * Clears three capabilities that override file permissions from the calling thread's effective set
 * and restores the saved set on destruction. The object must therefore be destroyed on the thread
 * that created it.
 */
#include "support/FilePermissions.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr unsigned FILE_OVERRIDES =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// Version 3 of the interface fills two structures of 32 bits each, hence the array of two.
bool GetCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

void SetEffective(unsigned nEffective)
{
    __user_cap_data_struct data[2]{};
    if (!GetCaps(data))
        return;
    // The permitted set goes back as it was read, which is what allows the bits to be raised again
    // later.
    data[0].effective = nEffective;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    syscall(SYS_capset, &header, data);
}

} // namespace

CFilePermissionsApply::CFilePermissionsApply()
{
    __user_cap_data_struct data[2]{};
    if (!GetCaps(data))
        return;
    // Stays 0 if the read failed, and the destructor then changes nothing.
    m_nSavedEffective = data[0].effective;
    SetEffective(m_nSavedEffective & ~FILE_OVERRIDES);
}

CFilePermissionsApply::~CFilePermissionsApply()
{
    if (m_nSavedEffective & FILE_OVERRIDES)
        SetEffective(m_nSavedEffective);
}
