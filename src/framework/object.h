#pragma once

namespace norvia {

/// Root of the framework's polymorphic objects (hint objects, documents, records).
class CObject {
public:
    CObject() = default;
    virtual ~CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

} // namespace norvia
