// symb-struct: structures and unions. Fields are laid out one at a time as
// they are declared: aligned under the structure's packing, bitfields packed
// into units, anonymous blocks folded into their parent. At the end the
// structure is padded and learns how functions return it. Type aliases and
// forward references let a type be named before it is defined; the users of
// a forward reference are patched when the real type arrives.
#include "symb-struct.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "diag.h"
#include "list.h"
#include "symb-array.h"
#include "symb-namespace.h"
#include "symb-proc.h"
#include "symb-udt.h"
#include "symb-var.h"
#include "symb.h"

// Forward-reference users and the count of references not yet resolved.
struct StructState {
    // Holds the FwdRefUser nodes of all forward references together, so a node can be unlinked
    // from one reference's list and given back here.
    PoolList userPool;
    // Raised by symtabCreateForwardRef, lowered when a reference is resolved or detached. While it
    // is 0, ending a structure or creating an alias skips the search for a reference to resolve.
    int32_t pendingFwdRefs;
    // Tells whether userPool exists. While it is false, adding and removing users does nothing and
    // detachUsers does not hand nodes back to the pool.
    zqbool started;
};

static StructState structs;

static constexpr int64_t udtSizeLimit = 0x7FFFFFFF;
static constexpr int32_t udtBuckets = 16;
static constexpr int32_t fwdUserChunk = 500;
static constexpr TypeWord ptrToStruct = btStruct + typePtrLevel; // 52: returned through memory

// Anonymous blocks count here as well as unions: checkFieldKind refuses fields that need
// constructor or destructor code in either.
static bool inUnionOrBlock(const SymbolRecord *udt)
{
    return udt->udt.options & (uoUnion | uoAnonymous);
}

// The nearest enclosing structure that is not an anonymous block.
static SymbolRecord *namedAncestor(SymbolRecord *udt)
{
    // Blocks can nest, so this climbs until it meets a structure without uoAnonymous. Without a
    // parent to go to, the block itself is returned.
    while ((udt->udt.options & uoAnonymous) && udt->udt.parent)
        udt = udt->udt.parent;
    return udt;
}

// Rounds a non-negative value up to a multiple of align: 5 with align 4 gives (5 + 3) / 4 * 4 = 8,
// and 8 stays 8. An align of 0 or 1 returns the value unchanged.
static int64_t alignUp(int64_t value, int64_t align)
{
    return align > 1 ? (value + align - 1) / align * align : value;
}

// The alignment that placement uses: natural, lowered to the packing.
static int64_t packedAlign(int64_t align, int32_t packing)
{
    // Packing can lower an alignment but not raise it: align 8 with packing 2 gives 2, while align
    // 4 with packing 8 stays 4. A packing of 0 sets no limit.
    if (packing > 0 && align >= packing)
        return packing;
    return align < 1 ? 1 : align;
}

// ---- structures ---------------------------------------------------------------------

SymbolRecord *symtabBeginStruct(SymbolList *list, SymbolHash *hash, SymbolRecord *parent,
                                const char *id, const char *alias, zqbool isUnion,
                                int32_t packing, zqbool openAsContext, uint32_t attrs,
                                int32_t options)
{
    if (!alias && parser.mangleMode != mmNone)
        alias = id;
    SymbolRecord *udt = symtabCreateSymbol(options | scoHash, nullptr, list, hash, scStruct, id,
                                           alias, btStruct, nullptr, attrs, 0);
    if (!udt)
        return nullptr;
    // An anonymous block gets no hash buckets, since symtabAddField hashes its fields in the
    // nearest named ancestor's table.
    symtabInitTableHead(udt, parent ? 0 : udtBuckets);
    UdtPart &u = udt->udt;
    u.options = isUnion ? uoUnion : 0;
    u.parent = parent;
    if (parent)
        u.options |= uoAnonymous;
    udt->offset = 0;
    udt->length = 0;
    // QB dialect structures are laid out without gaps unless a packing is given; the JavaScript
    // target keeps natural alignment.
    if (packing == 0 && coreOptionGet(optDialect) == dlQb && coreOptionGet(optTargetOs) != osJs)
        packing = 1;
    u.fieldPacking = uint8_t(packing);
    // The alignment starts at 1 and grows to that of the most strictly aligned field or merged
    // block. It is kept natural; the packing is applied where offsets and the final length are
    // computed.
    u.align = 1;
    u.bitPos = 0;
    u.unpaddedLength = 0;
    // The return type stays unset until symtabEndStruct, because it depends on the finished
    // layout.
    u.returnType = typeNone;
    u.sysvRetClass = 0;
    u.debugTypeNum = -1;
    u.ext = nullptr;
    u.baseField = nullptr;
    // A structure opened this way must be closed by symtabEndStruct with popContext set, which
    // pops the context and clears ssOpenUdt again.
    if (openAsContext) {
        udt->status |= ssOpenUdt;
        symtabPushContext(udt, zqFalse);
    }
    return udt;
}

// Makes the base an ordinary field of the derived structure. It has to run before other fields are
// added if the base is to lie at offset 0, as the field goes to the current offset.
void symtabSetUdtBase(SymbolRecord *udt, SymbolRecord *base)
{
    udt->udt.baseField = symtabAddField(udt, "base$", 0, nullptr, btStruct, base, 0, 0, 0);
    // The base's members are found through the derived structure's imports
    // (the base's own bases come along).
    symtabImportNamespace(base, udt);
    // The derived structure numbers its new virtual methods after the base's slots and starts from
    // the base's count of abstract methods. The extension must exist before these two values are
    // written.
    if (base->status & ssHasVtable) {
        udt->status |= ssHasVtable;
        symtabEnsureUdtExt(udt);
        if (base->udt.ext) {
            udt->udt.ext->nextVtableSlot = base->udt.ext->nextVtableSlot;
            udt->udt.ext->abstractCount = base->udt.ext->abstractCount;
        }
    }
}

// Gives the natural alignment of a type, before any packing. Strings align like a pointer,
// structures by the alignment their fields gave them, and other types by their size.
int32_t symtabTypeAlign(TypeWord type, const SymbolRecord *subtype)
{
    int64_t align;
    if (typePtrDepth(type) == 0 && typeBase(type) == btString)
        align = core.ptrByteSize;
    else if (typePtrDepth(type) == 0 && typeBase(type) == btStruct)
        align = subtype ? subtype->udt.align : 1;
    else
        align = symtabTypeRow(type)->size;
    // On 32-bit x86 outside Windows, 8-byte types align to 4 within structures, as the System V
    // ABI for that CPU has it. A double after a 4-byte integer thus goes to offset 4, not 8.
    if (align == 8 && coreCpuFamily() == afX86 && coreOptionGet(optTargetOs) != osWin32)
        align = 4;
    // A type without a size still yields 1, so callers can divide by the result or take a
    // remainder with it.
    return int32_t(align < 1 ? 1 : align);
}

zqbool symtabBitfieldAllowed(const SymbolRecord *, TypeWord type, int64_t typeSize, int32_t bits)
{
    // The width must be from 1 to the number of bits in the type, so a 2-byte type takes at most
    // 16. Pointers cannot be bitfields.
    if (bits < 1 || bits > typeSize * 8 || typePtrDepth(type) > 0)
        return zqFalse;
    switch (typeBase(type)) {
    case btBoolean: case btByte: case btUbyte: case btShort: case btUshort: case btInteger:
    case btUinteger: case btLong: case btUlong:
        return zqTrue;
    // 8-byte units are accepted only where the CPU handles them in one register.
    case btLongint: case btUlongint:
        return coreCpuIs64();
    default:
        return zqFalse;
    }
}

// An integer type of exactly the given size, signed like the declared type.
static TypeWord unitTypeOfSize(int64_t size, TypeWord declared)
{
    bool isSigned = symtabTypeRow(declared)->isSigned;
    // Callers pass 1, 2 or 4, so the default case stands for 4 bytes.
    switch (size) {
    case 1: return isSigned ? btByte : btUbyte;
    case 2: return isSigned ? btShort : btUshort;
    default: return isSigned ? btLong : btUlong;
    }
}

// Where a field goes, worked out before anything is changed so that a
// refused name leaves the structure as it was.
struct FieldPlan {
    TypeWord type;
    // The byte length of one element; for a bitfield, the length of its access unit, which may
    // differ from that of the declared type.
    int64_t length;
    int64_t offset;
    bool occupies;       // takes space of its own
    bool placed;         // within the size limit
    // The bits go into the unit of the preceding field, so the field shares that unit's offset and
    // the structure does not grow.
    bool joinsUnit;
    int64_t newUdtOffset; // the structure's offset after padding
    int32_t alignRaise;  // the structure's alignment becomes at least this
    int64_t unitStart;   // a bitfield in a unit reaching back over earlier fields: its offset
    int32_t startBit;    // and the field's first bit in it (-1 none)
};

// A bitfield that fits in the padding before the next aligned offset goes
// there instead. Its access unit must stay inside the structure: a unit of
// the declared type at the unaligned offset would reach into the next field
// or past the structure's end. So the unit is the largest integer of 1, 2 or
// 4 bytes that fits the padding and still holds the bits; when none does (a
// padding of 3 bytes and more than 16 bits), the unit is one of the declared
// type that ends where the padding ends, and the field starts at the bit of
// the padding's first byte in it, as C compilers place it.
static bool planPaddingBitfield(FieldPlan &plan, int64_t offset, int64_t padding, int32_t bits,
                                TypeWord declared, int64_t declaredSize)
{
    // Example: at offset 2 with 2 bytes of padding, 10 bits of a 4-byte type get a 2-byte unit at
    // offset 2, because 10 <= 16.
    int64_t unit = padding >= 4 ? 4 : padding >= 2 ? 2 : 1;
    if (bits <= unit * 8) {
        // Only the low part of the type is exchanged; what the declared type carries above
        // typeLowMask is kept.
        plan.type = (declared & ~typeLowMask) | unitTypeOfSize(unit, declared);
        plan.length = unit;
        return true;
    }
    // Example: at offset 1 with 3 bytes of padding, 20 bits of a 4-byte type do not fit a 2-byte
    // unit. The unit then starts at 1 + 3 - 4 = 0 and the field at bit (1 - 0) * 8 = 8, ending at
    // bit 28 of 32.
    int64_t start = offset + padding - declaredSize;
    // A refusal leaves the plan untouched, and planField goes on to place the field at the next
    // aligned offset.
    if (start < 0 || (offset - start) * 8 + bits > declaredSize * 8)
        return false;
    plan.length = declaredSize;
    plan.unitStart = start;
    plan.startBit = int32_t((offset - start) * 8);
    return true;
}

// Computes the placement of one field and leaves the structure unmodified; symtabAddField carries
// the plan out once the symbol exists. The cases are tried in order: dynamic array, open bitfield
// unit, padding, next aligned offset.
static FieldPlan planField(SymbolRecord *udt, TypeWord type, SymbolRecord *subtype,
                           int64_t length, int64_t elementCount, int32_t bits, bool dynamic,
                           SymbolRecord *desc)
{
    UdtPart &u = udt->udt;
    FieldPlan plan = {type, length, udt->offset, true, true, false, udt->offset, 1, 0, -1};
    // The descriptor field, added just before, holds the storage of a dynamic array. The array's
    // own field borrows the descriptor's offset and takes no space.
    if (dynamic) {
        plan.occupies = false;
        plan.offset = desc ? desc->offset : udt->offset;
    }
    // A bitfield joins the open unit if its bits still fit: at bit 5 of a 1-byte unit, 3 bits fit
    // (8 <= 8) and 4 do not. A bitPos of 0 means that no unit is open.
    if (bits > 0 && u.bitPos > 0) {
        SymbolRecord *last = udt->table.members.tail;
        if (last && last->symClass == scField && u.bitPos + bits <= last->length * 8) {
            plan.joinsUnit = true;
            plan.occupies = false;
            plan.offset = last->offset;
            // The field takes over the unit's type and length, so that an access to it reads and
            // writes exactly the shared unit. A wider declared type would reach beyond it.
            if (length != last->length) {
                plan.type = (type & ~typeLowMask) | typeLow(last->type);
                plan.length = last->length;
            }
        }
    }
    if (!plan.occupies)
        return plan;

    int64_t align = packedAlign(symtabTypeAlign(type, subtype), u.fieldPacking);
    int64_t padding = alignUp(udt->offset, align) - udt->offset;
    // The natural alignment is recorded even when packing lowers the placement; symtabEndStruct
    // applies the packing when it pads the structure.
    plan.alignRaise = symtabTypeAlign(type, subtype);
    if (padding > 0 && bits > 0 && !coreOptionGet(optMsBitfields) && bits <= padding * 8 &&
        planPaddingBitfield(plan, udt->offset, padding, bits, type, length)) {
        // The structure still takes the declared type's alignment, as C
        // compilers give it for the same declarations.
        if (plan.startBit >= 0) {
            // The unit overlaps earlier fields, so the structure's offset is not advanced by
            // padding here. symtabAddField later sets it to the end of the unit: with the unit at
            // 0 and 4 bytes long, to 4.
            plan.offset = plan.unitStart;
            plan.newUdtOffset = udt->offset;
            return plan;
        }
        // The smaller unit starts at the unaligned offset itself, so no padding is skipped before
        // it.
        padding = 0;
    }
    int64_t size = plan.length * (elementCount > 0 ? elementCount : 1);
    // On overflow the error is reported and the field is still created, but placed being false
    // keeps the structure's offset, length and alignment as they were.
    if (udt->offset + size + padding > udtSizeLimit) {
        diagError(51, false, nullptr);
        plan.placed = false;
        plan.offset = udt->offset;
        return plan;
    }
    plan.newUdtOffset = udt->offset + padding;
    plan.offset = plan.newUdtOffset;
    return plan;
}

// What the structure may hold, and what its fields make it need.
static void checkFieldKind(SymbolRecord *udt, TypeWord type, SymbolRecord *subtype, bool dynamic)
{
    SymbolRecord *named = namedAncestor(udt);
    // Dynamic arrays and strings own memory at run time, so a structure with such a field needs
    // both construction and destruction code.
    const int32_t needsCode = uoDynamicData | uoFieldCtors | uoFieldDtors;
    if (dynamic) {
        if (inUnionOrBlock(udt))
            diagError(162, false, nullptr);
        else
            udt->udt.options |= needsCode;
    } else if (typeLow(type) == btString) {
        if (inUnionOrBlock(udt))
            diagError(161, false, nullptr);
        else
            udt->udt.options |= needsCode;
    } else if (typeLow(type) == btStruct && subtype && subtype->symClass == scStruct) {
        // This flag goes to the named ancestor, so a nested block passes it on at once. The
        // constructor and destructor flags are set on the structure itself, because blocks are
        // refused such fields.
        if (subtype->udt.options & uoDynamicData)
            named->udt.options |= uoDynamicData;
        if (symtabUdtAnyCtor(subtype)) {
            if (inUnionOrBlock(udt))
                diagError(163, false, nullptr);
            else
                udt->udt.options |= uoFieldCtors;
        }
        if (symtabUdtDtor(subtype)) {
            if (inUnionOrBlock(udt))
                diagError(164, false, nullptr);
            else
                udt->udt.options |= uoFieldDtors;
        }
    }
    // A pointer field also marks the named structure as holding dynamic data, though it calls for
    // no constructor or destructor.
    if (typePtrDepth(type) > 0)
        named->udt.options |= uoDynamicData;
}

// Multiplies the inclusive ranges: bounds 0 to 9 and 1 to 3 give 10 * 3 = 30. An open upper bound
// counts as one element, and so does a field without dimensions.
static int64_t dimsProduct(int32_t dimCount, const ArrayDim *dims)
{
    int64_t count = 1;
    for (int32_t i = 0; i < dimCount && dims; i++)
        count *= dims[i].upper == arrayDimOpenBound ? 1 : dims[i].upper - dims[i].lower + 1;
    return count;
}

SymbolRecord *symtabAddField(SymbolRecord *udt, const char *id, int32_t dimCount,
                             const ArrayDim *dims, TypeWord type, SymbolRecord *subtype,
                             int64_t length, int32_t bits, uint32_t attrs)
{
    // A length of 0 or less asks for the type's own size.
    if (length <= 0)
        length = symtabTypeSize(type, subtype);
    bool dynamic = attrs & saDynamic;
    SymbolRecord *desc = nullptr;
    // The descriptor must be added before the array is planned, since the array takes its offset.
    // This call recurses once, because the attributes passed on lack saDynamic.
    if (dynamic) {
        SymbolRecord *descType = symtabArrayDescType(dimCount, type, subtype);
        if (descType)
            desc = symtabAddField(udt, id, 0, nullptr, btStruct, descType, 0, 0, saDescriptor);
    }
    UdtPart &u = udt->udt;
    if (bits > 0)
        u.options |= uoBitfields;
    else
        u.bitPos = 0;
    int64_t elementCount = dynamic ? 1 : dimsProduct(dimCount, dims);
    FieldPlan plan = planField(udt, type, subtype, length, elementCount, bits, dynamic, desc);
    if (bits > 0 && !plan.joinsUnit)
        u.bitPos = 0; // the open unit, if any, is closed
    // The field begins inside the unit that reaches back, and later bitfields go on after it. With
    // start bit 8 and 20 bits, the next one would begin at bit 28.
    if (bits > 0 && plan.startBit >= 0)
        u.bitPos = uint8_t(plan.startBit);

    SymbolRecord *named = namedAncestor(udt);
    // The descriptor has the same id as its array. Leaving it out of the hash makes a lookup of
    // the name find the array.
    bool hashed = !(attrs & saDescriptor);
    // The field is listed in its own block but hashed in the named ancestor, so members of
    // anonymous blocks are found directly by name in the enclosing structure.
    SymbolRecord *field = symtabCreateSymbol(hashed ? scoHash : 0, nullptr, &udt->table.members,
                                             &named->table.hash, scField, id, nullptr,
                                             plan.type, subtype, attrs | (udt->attrs & saLocal),
                                             0);
    if (!field)
        return nullptr;
    field->length = plan.length;
    field->offset = plan.offset;
    field->var.text = nullptr;
    field->var.dims = nullptr;
    field->var.dimCount = 0;
    field->var.elementCount = 1;
    field->var.diff = 0;
    field->var.declStmt = parser.stmtCounter;
    if (dynamic)
        field->var.dimCount = dimCount;
    else if (dimCount != 0)
        symtabSetDims(field, dimCount, dims);
    if (dynamic && desc) {
        // Array and descriptor point to each other, so each can be reached from the other. The
        // initializer is built only if the tree hook is installed.
        field->var.descriptor = desc;
        field->var.descType = desc->subtype;
        desc->var.array = field;
        if (symtabTreeHooks.composeArrayDescInit)
            desc->var.initTree = symtabTreeHooks.composeArrayDescInit(desc, field, nullptr);
    }
    // Stores the field's first bit before bitPos is moved past the field further down.
    field->var.bitPos = u.bitPos;
    field->var.bitWidth = bits;

    // Dynamic arrays and joined bitfields use space already counted, so they move neither the
    // offset nor the alignment.
    if (plan.occupies && plan.placed) {
        udt->offset = plan.newUdtOffset;
        if (plan.alignRaise > u.align)
            u.align = plan.alignRaise;
    }
    checkFieldKind(udt, type, subtype, dynamic);

    int64_t size = symtabVarByteSize(field);
    // In a union the offset is not advanced, so members overlay each other and the length becomes
    // that of the largest one.
    if (u.options & uoUnion) {
        field->status |= ssEmitted; // union member
        if (plan.occupies && plan.placed && size > udt->length)
            udt->length = size;
    } else {
        // Offset and length move together to the first free byte after the field: 4 bytes at
        // offset 4 make both 8. Tail padding waits until symtabEndStruct.
        if (plan.occupies && plan.placed)
            udt->offset = udt->length = field->offset + size;
        // Bitfields of a union each start a unit of their own at bit 0.
        u.bitPos = uint8_t(u.bitPos + bits);
    }
    // This is the block that declared the field, not the named ancestor; shareUnion relies on it
    // to tell which fields overlap.
    field->parentUdt = udt;
    return field;
}

// Moves a block's members into its parent's list and shifts their offsets. The hash needs no
// change, as the fields were entered in the named ancestor's table when they were added.
void symtabMergeAnonBlock(SymbolRecord *parent, SymbolRecord *block)
{
    UdtPart &p = parent->udt;
    bool isUnion = p.options & uoUnion;
    if (!isUnion) {
        // In a structure the block starts at its own alignment, lowered to the parent's packing.
        // When the limit would be exceeded, the offset stays where it was.
        int64_t aligned = alignUp(parent->offset, packedAlign(block->udt.align, p.fieldPacking));
        if (aligned + block->length > udtSizeLimit)
            diagError(51, false, nullptr);
        else
            parent->offset = aligned;
    }
    SymbolList &to = parent->table.members;
    for (SymbolRecord *m = block->table.members.head, *next; m; m = next) {
        // The successor is read first because relinking clears m->next.
        next = m->next;
        m->list = &to;
        m->prev = to.tail;
        m->next = nullptr;
        if (to.tail)
            to.tail->next = m;
        else
            to.head = m;
        to.tail = m;
        // In a union the block lies at offset 0 and its members keep their offsets. In a structure
        // they shift: a member at 4 in a block placed at 8 ends up at 12.
        if (isUnion)
            m->status |= ssEmitted;
        else
            m->offset += parent->offset;
    }
    if (isUnion) {
        parent->offset = 0;
        if (block->length > parent->length)
            parent->length = block->length;
    } else if (parent->offset + block->length <= udtSizeLimit) {
        parent->offset += block->length;
        parent->length = parent->offset;
    }
    if (block->udt.align > p.align)
        p.align = block->udt.align;
    // Closes the open unit, so a bitfield declared after the block starts a new one and does not
    // join the block's last field.
    p.bitPos = 0;
    p.options |= block->udt.options & uoBitfields;
    // a union merged into a structure: its members overlap there
    if (!isUnion && (block->udt.options & (uoUnion | uoContainsUnion)))
        p.options |= uoContainsUnion;
    // The fields now belong to the parent's list, so clearing the block must not reach them. Their
    // parentUdt still points to the block, whose options and parent link shareUnion reads; the
    // record must therefore outlive the merge.
    block->table.members.head = block->table.members.tail = nullptr;
    block->udt.parent = parent;
}

// ---- return in registers --------------------------------------------------------------

static bool hasSecondField(const SymbolRecord *udt)
{
    SymbolRecord *f = symtabFirstField(udt);
    return f && symtabNextField(f);
}

// The base type of the one scalar a structure consists of, looking through
// structures that in turn hold one field; -1 when it holds more.
static int32_t loneFieldType(const SymbolRecord *udt)
{
    for (int32_t depth = 0; udt && depth < 64; depth++) {
        SymbolRecord *f = symtabFirstField(udt);
        // An array, an empty structure or a second field ends the search, since the value is then
        // not one scalar.
        if (!f || hasSecondField(udt) || f->var.dimCount != 0)
            return -1;
        if (typeLow(f->type) != btStruct)
            return int32_t(typeLow(f->type));
        udt = f->subtype;
    }
    return -1;
}

// Walks the fields with their offsets from the start of the outer structure,
// element by element through arrays and nested structures, and gives each
// eight-byte word the class of what lies in it: integer beats SSE. A field
// that does not sit at its natural alignment puts the structure in memory.
struct RegClassWalk {
    int32_t word[2]; // 0 nothing seen, 1 integer, 2 SSE
    bool memory;
};

// Marks the eight-byte words that a run of bytes touches: 8 bytes at offset 4 cover words 0 and 1.
// A run outside the first 16 bytes sends the structure to memory.
static void classifyRun(int64_t at, int64_t bytes, int32_t cls, RegClassWalk &w)
{
    for (int64_t b = at / 8; b <= (at + bytes - 1) / 8; b++) {
        if (b < 0 || b > 1) {
            w.memory = true;
            return;
        }
        // An integer class, once set, stays. A single at 0 and a 4-byte integer at 4 therefore
        // make word 0 integer, in whichever order they are seen.
        if (w.word[b] != 1)
            w.word[b] = cls;
    }
}

static void classifyFields(const SymbolRecord *udt, int64_t base, RegClassWalk &w, int32_t depth)
{
    if (!udt || depth > 64) {
        w.memory = true;
        return;
    }
    for (SymbolRecord *f = symtabFirstField(udt); f && !w.memory; f = symtabNextField(f)) {
        int64_t at = base + f->offset;
        int64_t total = symtabVarByteSize(f);
        if (total <= 0)
            continue;
        // A reference field is stored as a pointer, so it is not looked into and falls through to
        // the scalar part below.
        if (typeLow(f->type) == btStruct && !(f->attrs & saRefVar)) {
            int64_t each = f->subtype ? f->subtype->length : 0;
            // A nested structure that packing has moved off its alignment, or one without a
            // length, sends the whole value to memory.
            if (each <= 0 || f->offset % symtabTypeAlign(f->type, f->subtype) != 0) {
                w.memory = true;
                return;
            }
            for (int64_t e = 0; e < total / each && !w.memory; e++)
                classifyFields(f->subtype, at + e * each, w, depth + 1);
            continue;
        }
        TypeWord t = (f->attrs & saRefVar) ? typeAddPtr(f->type) : f->type;
        int64_t each = symtabTypeSize(t, f->subtype);
        // When the type gives no usable element size, the bytes are taken as they lie: one run if
        // the total is at most 8, else byte by byte.
        if (each <= 0 || each > total)
            each = total > 8 ? 1 : total;
        // Whatever is neither of an integer class nor a pointer is counted as SSE.
        int32_t cls = symtabTypeRow(t)->typeClass == typeClassInteger || typePtrDepth(t) > 0 ? 1 : 2;
        // Bitfields are exempt, because a unit placed in padding may be unaligned: 10 bits at
        // offset 1 with 3 bytes of padding get a 2-byte unit at offset 1.
        if (f->var.bitWidth <= 0 && f->offset % symtabTypeAlign(t, f->subtype) != 0) {
            w.memory = true;
            return;
        }
        for (int64_t e = 0; e < total / each && !w.memory; e++)
            classifyRun(at + e * each, each, cls, w);
    }
}

// The System V class code of a structure of at most 16 bytes: 1 or 2 for
// one integer or SSE word, 5, 6, 9 or 10 for two (INTEGER+INTEGER, SSE then
// INTEGER, INTEGER then SSE, SSE+SSE); 0 when it travels in memory.
int32_t symtabUdtRegClass(const SymbolRecord *udt)
{
    RegClassWalk w = {{0, 0}, false};
    if (udt->length > 16)
        return 0;
    classifyFields(udt, 0, w, 0);
    if (w.memory)
        return 0;
    // A first word in which nothing was seen counts as SSE here, and so does an empty second word
    // below.
    int32_t first = w.word[0] == 1 ? 1 : 2;
    if (udt->length <= 8)
        return first;
    // A double followed by an 8-byte integer gives 2 + 4 = 6, and the reverse order gives 1 + 8 =
    // 9.
    return first + (w.word[1] == 1 ? 4 : 8);
}

static TypeWord sysvReturnType(SymbolRecord *udt)
{
    if (udt->length > 16)
        return ptrToStruct;
    switch (symtabUdtRegClass(udt)) {
    case 1: return btLongint;
    case 2: return btDouble;
    // sysvRetClass has a numbering of its own, different from the class code switched on here. It
    // stays 0, as symtabEndStruct set it, when the result is a single scalar or goes through
    // memory.
    case 5: udt->udt.sysvRetClass = 2; return btStruct;
    case 9: udt->udt.sysvRetClass = 3; return btStruct;
    case 10: udt->udt.sysvRetClass = 6; return btStruct;
    case 6: udt->udt.sysvRetClass = 5; return btStruct; // xmm0 then rax
    default: return ptrToStruct;
    }
}

// Chooses what type a function returning this structure really yields. The order matters:
// structures that are not plain go through memory on every backend, before register rules are
// considered.
static TypeWord returnTypeOf(SymbolRecord *udt)
{
    if (!symtabUdtIsPlain(udt))
        return ptrToStruct;
    // The C compiler gets the structure itself and applies the platform's return convention.
    if (coreOptionGet(optBackend) == beGcc)
        return btStruct;
    if (coreCpuIs64() && coreOptionGet(optBackend) == beGas64 &&
        coreOptionGet(optTargetOs) == osLinux)
        return sysvReturnType(udt);
    if (!(core.activeTarget.flags & tfSmallUdtResultInRegs))
        return ptrToStruct;
    SymbolRecord *first = symtabFirstField(udt);
    int64_t firstLen = first ? first->length : 0;
    // The size before padding decides here, so symtabEndStruct must have set both unpaddedLength
    // and the padded length.
    switch (udt->udt.unpaddedLength) {
    case 1: return btByte;
    case 2: return btShort;
    // A 2-byte field and a 1-byte field padded to 4 can be returned as a whole integer. Packed to
    // 3 bytes, the same fields go through memory, as loading 4 bytes would read past the end.
    case 3: return firstLen == 2 && udt->length > 3 ? TypeWord(btInteger) : ptrToStruct;
    // A structure that is in effect one single is returned as a single; other 4-byte contents
    // travel as an integer.
    case 4: return loneFieldType(udt) == btSingle ? btSingle : btInteger;
    case 5: case 6: case 7:
        // The same rule as for 3 bytes, one size up: a 4-byte field followed by 1 to 3 bytes
        // qualifies once padding has brought the length to 8.
        return firstLen == 4 && udt->length > 7 ? TypeWord(btLongint) : ptrToStruct;
    case 8: return loneFieldType(udt) == btDouble ? btDouble : btLongint;
    default: return ptrToStruct;
    }
}

void symtabEndStruct(SymbolRecord *udt, zqbool popContext)
{
    if (popContext) {
        symtabPopContext(zqFalse);
        udt->status &= ~uint32_t(ssOpenUdt);
    }
    UdtPart &u = udt->udt;
    // Taken before padding: with length 5 and alignment 4, unpaddedLength is 5 and length becomes
    // 8.
    u.unpaddedLength = udt->length;
    int64_t padded = alignUp(udt->length, packedAlign(u.align, u.fieldPacking));
    if (padded > udtSizeLimit)
        diagError(51, false, nullptr);
    else
        udt->length = padded;
    ImplicitMemberPlan plan;
    symtabPlanImplicitMembers(&plan, udt);
    // The return type is settled on the padded layout and is in place before the implicit members
    // are added.
    u.sysvRetClass = 0;
    u.returnType = returnTypeOf(udt);
    symtabAddImplicitMembers(&plan, udt);
    // Comes last because patching the users of a forward reference computes their lengths from
    // this structure's final size. An unnamed structure has no forward reference to resolve.
    if (structs.pendingFwdRefs > 0 && udt->id)
        symtabResolveFwdRefs(udt);
}

// ---- field walks ---------------------------------------------------------------------

static SymbolRecord *fieldFrom(SymbolRecord *r)
{
    // Member lists can hold symbols other than fields, so the walks skip these.
    while (r && r->symClass != scField)
        r = r->next;
    return r;
}

SymbolRecord *symtabFirstField(const SymbolRecord *udt) { return fieldFrom(udt->table.members.head); }

SymbolRecord *symtabNextField(const SymbolRecord *field) { return fieldFrom(field->next); }

// Whether the nearest block enclosing both fields is a union.
static bool shareUnion(const SymbolRecord *a, const SymbolRecord *b)
{
    // Climbs from a's block outwards and, at each level, looks for the same block around b. For a
    // union holding x and a block with y and z, x and y meet in the union (true), y and z in the
    // inner block (false).
    for (const SymbolRecord *ua = a->parentUdt; ua; ua = ua->udt.parent) {
        for (const SymbolRecord *ub = b->parentUdt; ub; ub = ub->udt.parent)
            if (ua == ub)
                return ua->udt.options & uoUnion;
        // A structure with a name of its own ends the climb, as its surroundings do not affect how
        // its fields overlap.
        if (!(ua->udt.options & uoAnonymous))
            break;
    }
    return false;
}

// Steps over the alternatives to the given field: with a union of x and y followed by z, the field
// after x is z. Fields that share an inner structure block are still visited one by one.
SymbolRecord *symtabNextFieldOutsideUnion(const SymbolRecord *field)
{
    SymbolRecord *next = symtabNextField(field);
    while (next && shareUnion(field, next))
        next = symtabNextField(next);
    return next;
}

// Counts the steps up the chain of base fields: 1 for a direct base, 2 for its base. The result 0
// means the same structure, no relation or a null argument, so callers cannot tell these apart.
int32_t symtabBaseDepth(const SymbolRecord *derived, const SymbolRecord *base)
{
    if (!derived || !base)
        return 0;
    int32_t depth = 0;
    for (const SymbolRecord *u = derived; u && u->symClass == scStruct && depth < 1000;) {
        if (u == base)
            return depth;
        u = u->udt.baseField ? u->udt.baseField->subtype : nullptr;
        depth++;
    }
    return 0;
}

// ---- type aliases and forward references ---------------------------------------------------

void symtabTypeAliasesInit()
{
    // A second call without symtabTypeAliasesEnd in between keeps the existing pool and resets
    // only the count.
    if (!structs.started)
        poolListInit(&structs.userPool, fwdUserChunk, sizeof(FwdRefUser), plfLinkFree);
    structs.pendingFwdRefs = 0;
    structs.started = zqTrue;
}

void symtabTypeAliasesEnd()
{
    if (structs.started)
        poolListEnd(&structs.userPool);
    structs.pendingFwdRefs = 0;
    structs.started = zqFalse;
}

int32_t symtabPendingFwdRefs() { return structs.pendingFwdRefs; }

SymbolRecord *symtabCreateTypeAlias(const char *id, TypeWord type, SymbolRecord *subtype,
                                    int64_t length)
{
    SymbolRecord *alias = symtabCreateSymbol(scoHash, nullptr, nullptr, nullptr, scTypeAlias, id,
                                             nullptr, type, subtype, 0, 0);
    if (!alias)
        return nullptr;
    alias->length = length > 0 ? length : symtabTypeSize(type, subtype);
    // An alias can be the definition that a forward reference of the same name was waiting for.
    if (structs.pendingFwdRefs > 0)
        symtabResolveFwdRefs(alias);
    return alias;
}

SymbolRecord *symtabCreateForwardRef(const char *id)
{
    SymbolRecord *fwd = symtabCreateSymbol(scoHash | scoKeepCase, nullptr, nullptr, nullptr,
                                           scFwdRef, id, nullptr, typeNone, nullptr, 0, 0);
    if (!fwd)
        return nullptr;
    fwd->fwd.users = nullptr;
    structs.pendingFwdRefs++;
    return fwd;
}

void symtabAddFwdRefUser(SymbolRecord *fwdref, SymbolRecord *user)
{
    // Callers may pass any symbol or null; what is not a forward reference is ignored.
    if (!fwdref || fwdref->symClass != scFwdRef || !structs.started)
        return;
    // A user is listed once per reference, so resolving handles it once and removal needs to find
    // a single node.
    for (FwdRefUser *n = fwdref->fwd.users; n; n = n->next)
        if (n->user == user)
            return;
    auto *node = static_cast<FwdRefUser *>(poolListNewNode(&structs.userPool));
    node->user = user;
    node->next = fwdref->fwd.users;
    fwdref->fwd.users = node;
}

void symtabRemoveFwdRefUser(SymbolRecord *fwdref, SymbolRecord *user)
{
    if (!fwdref || fwdref->symClass != scFwdRef || !structs.started)
        return;
    // Walking the links rather than the nodes lets the first node be removed in the same way as
    // later ones.
    for (FwdRefUser **link = &fwdref->fwd.users; *link; link = &(*link)->next) {
        if ((*link)->user == user) {
            FwdRefUser *gone = *link;
            *link = gone->next;
            poolListDeleteNode(&structs.userPool, gone);
            return;
        }
    }
}

// A forward reference that goes unresolved: its users forget it.
static void detachUsers(SymbolRecord *fwd)
{
    while (FwdRefUser *node = fwd->fwd.users) {
        fwd->fwd.users = node->next;
        // A user whose subtype has changed since it was registered keeps its new one.
        if (node->user->subtype == fwd)
            node->user->subtype = nullptr;
        if (structs.started)
            poolListDeleteNode(&structs.userPool, node);
    }
    if (structs.pendingFwdRefs > 0)
        structs.pendingFwdRefs--;
}

static void patchUser(SymbolRecord *user, TypeWord target, SymbolRecord *subtype)
{
    // The user's pointer levels are put on top of the target type, so a pointer to the forward
    // reference becomes a pointer to the real type. Type and subtype must be set before the
    // lengths below are computed.
    user->type = symtabAddPointerLevels(user->type, target);
    user->subtype = subtype;
    switch (user->symClass) {
    case scParam:
        user->length = symtabParamLength(user->type, user->subtype, user->param.mode);
        // The default value's tree also refers to the subtype, and the old record is about to be
        // freed.
        if (user->param.defaultValue)
            user->param.defaultValue->subtype = subtype;
        break;
    case scProc:
        symtabSetProcRealType(user);
        break;
    case scVariable:
    case scField:
    case scTypeAlias:
        // A reference variable's length does not depend on the size of the type it refers to, so
        // it is left alone.
        if (!(user->attrs & saRefVar))
            user->length = symtabTypeSize(user->type, user->subtype);
        break;
    default:
        break;
    }
    // The arriving type may be an alias of another forward reference. The user is then registered
    // there and patched again when that one is resolved.
    if (typeBase(user->type) == btFwdRef)
        symtabAddFwdRefUser(subtype, user);
}

void symtabResolveFwdRefs(SymbolRecord *type)
{
    SymbolRecord *fwd = nullptr;
    // Same-named symbols are linked in both directions, and the reference may stand on either side
    // of the new type, so both are searched.
    for (SymbolRecord *r = type->nextSame; r && !fwd; r = r->nextSame)
        if (r->symClass == scFwdRef)
            fwd = r;
    for (SymbolRecord *r = type->prevSame; r && !fwd; r = r->prevSame)
        if (r->symClass == scFwdRef)
            fwd = r;
    if (!fwd)
        return;
    TypeWord target;
    SymbolRecord *subtype = type;
    switch (type->symClass) {
    case scEnum: target = btEnum; break;
    // Users get what the alias stands for, not the alias record.
    case scTypeAlias: target = type->type; subtype = type->subtype; break;
    default: target = btStruct; break;
    }
    while (FwdRefUser *node = fwd->fwd.users) {
        fwd->fwd.users = node->next;
        SymbolRecord *user = node->user;
        // The node is released before the user is patched, because patchUser may take a node from
        // the same pool to register the user with another reference.
        poolListDeleteNode(&structs.userPool, node);
        // A user that has turned to another type since it was registered is skipped.
        if (user->subtype == fwd)
            patchUser(user, target, subtype);
    }
    // By now the list of users is empty and those still pointing here have been patched, so the
    // record can go.
    symtabUnlinkAndFree(fwd);
    if (structs.pendingFwdRefs > 0)
        structs.pendingFwdRefs--;
}

// ---- deletion and copies ----------------------------------------------------------------

void symtabDeleteUdt(SymbolRecord *udt)
{
    // An anonymous block has no hash of its own, so just its member table is cleared; a named
    // structure is cleared as a namespace.
    if (udt->udt.options & uoAnonymous)
        symtabClearTable(&udt->table.members, zqFalse);
    else
        symtabClearNamespace(udt, zqTrue);
    symtabFreeUdtExt(udt);
    symtabUnlinkAndFree(udt);
}

SymbolRecord *symtabCloneUdt(SymbolRecord *udt)
{
    // The copy gets a generated name so that it does not clash with the original, while alias,
    // packing and kind are taken over.
    std::string name = symtabHooks.newLabelName();
    SymbolRecord *copy = symtabBeginStruct(nullptr, nullptr, nullptr, name.c_str(), udt->alias,
                                           (udt->udt.options & uoUnion) ? zqTrue : zqFalse,
                                           udt->udt.fieldPacking, zqFalse, udt->attrs,
                                           scoKeepCase);
    if (!copy)
        return nullptr;
    for (SymbolRecord *f = symtabFirstField(udt); f; f = symtabNextField(f))
        symtabAddField(copy, f->id, 0, nullptr, f->type, f->subtype, 0, 0, 0);
    // The copy was not opened as a context, so none may be popped here.
    symtabEndStruct(copy, zqFalse);
    return copy;
}

// ---- hooks -------------------------------------------------------------------------

static SymbolRecord *hookBeginStruct(const char *name, const char *alias)
{
    return symtabBeginStruct(nullptr, nullptr, nullptr, name, alias, zqFalse, 0, zqFalse, 0, 0);
}

static SymbolRecord *hookAddField(SymbolRecord *udt, const char *name, TypeWord type,
                                  SymbolRecord *subtype)
{
    return symtabAddField(udt, name, 0, nullptr, type, subtype, 0, 0, 0);
}

static void hookEndStruct(SymbolRecord *udt) { symtabEndStruct(udt, zqFalse); }

// Fills the hook table through which the rest of the symbol table reaches these operations, so it
// must run before any of these hooks is called. detachUsers is local to this code and reached from
// elsewhere through its hook.
void symtabStructInstallHooks()
{
    symtabHooks.typeAliasesInit = symtabTypeAliasesInit;
    symtabHooks.typeAliasesEnd = symtabTypeAliasesEnd;
    symtabHooks.deleteStruct = symtabDeleteUdt;
    symtabHooks.cloneStruct = symtabCloneUdt;
    symtabHooks.baseDepth = symtabBaseDepth;
    symtabHooks.fwdRefAddUser = symtabAddFwdRefUser;
    symtabHooks.fwdRefRemoveUser = symtabRemoveFwdRefUser;
    symtabHooks.fwdRefDetachUsers = detachUsers;
    symtabHooks.fwdRefResolve = symtabResolveFwdRefs;
    symtabHooks.createTypeAlias = symtabCreateTypeAlias;
    symtabHooks.beginStruct = hookBeginStruct;
    symtabHooks.addField = hookAddField;
    symtabHooks.endStruct = hookEndStruct;
    symtabHooks.udtAnyCtor = symtabUdtAnyCtor;
    symtabHooks.udtDefaultCtor = symtabUdtDefaultCtor;
    symtabHooks.udtDtor = symtabUdtDtor;
    symtabHooks.udtIsPlain = symtabUdtIsPlain;
}
