"""The structs and constants of tsukihi.h as the bindings repeat them, against the compiler.

    check_layout.py PRINT_LAYOUT REPOSITORY

PRINT_LAYOUT is the program print_layout (sizeof, offsetof and the constants of the header as
the C compiler reads them); REPOSITORY the source tree. Checked:

  - Python (bindings/python/tsukihi/_native.py): each ctypes Structure field by field (name,
    offset, type, array length) and its size; the struct formats that read a whole struct in one
    step, item by item against the struct's fields laid flat; the header's constants it repeats.
  - JavaScript (bindings/js/tsukihi.js): every number of its LAYOUT block (each struct's size and
    each field's offset, every field of the header listed), the constants it repeats, and no
    offset written as a literal number in its functions.

Every mismatch is printed, naming the binding, the name and both values; any mismatch fails.
"""

from __future__ import annotations

import ctypes
import re
import struct
import subprocess
import sys
from pathlib import Path

problems: list[str] = []
checked = 0


def expect(where: str, what: str, binding, header) -> None:
    """One comparison: the binding's value against the header's."""
    global checked
    checked += 1
    if binding != header:
        problems.append(f"{where}: {what}: {binding!r} in the binding, {header!r} in the header")


# ---- The header, as the compiler lays it out ----------------------------------------------------

def read_header(program: str):
    output = subprocess.run([program], check=True, capture_output=True, text=True).stdout
    structs, constants = {}, {}
    for line in output.splitlines():
        kind, *rest = line.split()
        if kind == "struct":
            structs[rest[0]] = {"sizeof": int(rest[1]), "fields": []}
        elif kind == "field":
            name, field, offset, size, element, count = rest
            structs[name]["fields"].append(
                {"name": field, "offset": int(offset), "size": int(size), "type": element,
                 "count": int(count)})
        elif kind == "const":
            constants[rest[0]] = int(rest[1])
    return structs, constants


def leaves(structs, name: str, base: int = 0, prefix: str = ""):
    """The struct's scalar fields laid flat, in memory order: (path, offset, type)."""
    out = []
    for field in structs[name]["fields"]:
        element_size = field["size"] // field["count"]
        for i in range(field["count"]):
            path = prefix + field["name"] + (f"[{i}]" if field["count"] > 1 else "")
            offset = base + field["offset"] + i * element_size
            if field["type"] in structs:
                out += leaves(structs, field["type"], offset, path + ".")
            else:
                out.append((path, offset, field["type"]))
    return out


def macros_with_prefix(constants, prefix: str):
    """The names after the prefix of the macros with it, by value: {0: 'SUNRISE', ...}."""
    return {value: name[len(prefix):] for name, value in constants.items()
            if name.startswith(prefix)}


# ---- Python -------------------------------------------------------------------------------------

CTYPES_NAMES = {ctypes.c_int32: "int32", ctypes.c_uint32: "uint32", ctypes.c_double: "double"}
FORMAT_NAMES = {"i": "int32", "I": "uint32", "d": "double"}


def check_structure(structs, cls, name: str) -> None:
    """A ctypes Structure against the C struct, field by field."""
    where = f"python {cls.__name__}"
    c = structs[name]
    expect(where, "ctypes.sizeof", ctypes.sizeof(cls), c["sizeof"])
    expect(where, "the field names", [f[0] for f in cls._fields_], [f["name"] for f in c["fields"]])
    by_name = {f["name"]: f for f in c["fields"]}
    for field, ctype in cls._fields_:
        header = by_name.get(field)
        if header is None:
            continue  # reported with the names
        expect(where, f"{field}.offset", getattr(cls, field).offset, header["offset"])
        count = 1
        if issubclass(ctype, ctypes.Array):
            count, ctype = ctype._length_, ctype._type_
        element = CTYPES_NAMES.get(ctype) or STRUCTURES_BY_CLASS.get(ctype, ctype.__name__)
        expect(where, f"{field}'s element type", element, header["type"])
        expect(where, f"{field}'s length", count, header["count"])


def check_format(structs, packer: struct.Struct, label: str, name: str) -> None:
    """A struct format that reads a whole struct, item by item against its flat fields."""
    where = f"python {label}"
    items = []
    for count, code in re.findall(r"(\d*)([a-zA-Z])", packer.format.lstrip("@=<>!")):
        items += [code] * int(count or 1)
    flat = leaves(structs, name)
    expect(where, "size", packer.size, structs[name]["sizeof"])
    expect(where, "the number of items", len(items), len(flat))
    prefix = packer.format[0] if packer.format[0] in "@=<>!" else "@"
    for i, (code, (path, offset, element)) in enumerate(zip(items, flat)):
        # The offset of item i: the size up to it and the item, less the item's own size.
        at = struct.calcsize(prefix + "".join(items[:i + 1])) - struct.calcsize(code)
        expect(where, f"item {i} ({path}) offset", at, offset)
        expect(where, f"item {i} ({path}) type", FORMAT_NAMES.get(code, code), element)


STRUCTURES_BY_CLASS: dict = {}


def check_python(structs, constants, repository: Path) -> None:
    sys.path.insert(0, str(repository / "bindings" / "python"))
    try:
        from tsukihi import _native as n  # loads no library: that happens on the first call
    except Exception as error:  # its own checks of the layout run on import
        problems.append(f"python: tsukihi/_native.py does not import: "
                        f"{type(error).__name__}: {error}")
        return

    pairs = {n.Event: "tsukihi_event", n.Day: "tsukihi_day", n.Instant: "tsukihi_instant",
             n.Phenomenon: "tsukihi_phenomenon", n.BodyPosition: "tsukihi_body_position",
             n.Position: "tsukihi_position", n.LunarEclipse: "tsukihi_lunar_eclipse",
             n.SolarEclipse: "tsukihi_solar_eclipse", n.EclipseContact: "tsukihi_eclipse_contact",
             n.LocalEclipse: "tsukihi_local_eclipse"}
    STRUCTURES_BY_CLASS.update(pairs)
    for cls, name in pairs.items():
        check_structure(structs, cls, name)
    check_format(structs, n.DAY_VALUES, "DAY_VALUES", "tsukihi_day")
    check_format(structs, n.CALENDAR_VALUES, "CALENDAR_VALUES", "tsukihi_calendar")
    check_format(structs, n.CALENDAR_ENTRY_VALUES, "CALENDAR_ENTRY_VALUES",
                 "tsukihi_calendar_entry")
    check_format(structs, n.PLACE_INFO, "PLACE_INFO", "tsukihi_place_info")
    day = [path for path, _, _ in leaves(structs, "tsukihi_day")]
    expect("python", "FIRST_EVENT (the item of events[0].status)", n.FIRST_EVENT,
           day.index("events[0].status"))

    where = "python"
    # The size the binding passes, the first version's, and the whole struct's that it lays out.
    expect(where, "DAY_SIZE", n.DAY_SIZE, constants["TSUKIHI_DAY_SIZE_V1"])
    expect(where, "DAY_FULL_SIZE", n.DAY_FULL_SIZE, structs["tsukihi_day"]["sizeof"])
    expect(where, "DAY_FULL_SIZE", n.DAY_FULL_SIZE, constants["TSUKIHI_DAY_SIZE_V2"])
    expect(where, "POSITION_SIZE", n.POSITION_SIZE, structs["tsukihi_position"]["sizeof"])
    expect(where, "ctypes.sizeof(CalendarRun)", ctypes.sizeof(n.CalendarRun),
           constants["TSUKIHI_MAX_CALENDAR_DAYS"] * structs["tsukihi_calendar"]["sizeof"])
    for mine, macro in (("TERMS_PER_YEAR", "TSUKIHI_TERMS_PER_YEAR"),
                        ("MAX_PHASES_PER_YEAR", "TSUKIHI_MAX_PHASES_PER_YEAR"),
                        ("MAX_CALENDAR_ENTRIES", "TSUKIHI_MAX_CALENDAR_ENTRIES"),
                        ("CALENDAR_RUN", "TSUKIHI_MAX_CALENDAR_DAYS"),
                        ("NAME_ROKUYO", "TSUKIHI_NAME_ROKUYO"),
                        ("NAME_KANSHI", "TSUKIHI_NAME_KANSHI"),
                        ("NAME_HOLIDAY", "TSUKIHI_NAME_HOLIDAY"),
                        ("NAME_SEASONAL", "TSUKIHI_NAME_SEASONAL"),
                        ("ERROR_YEAR_RANGE", "TSUKIHI_ERROR_YEAR_RANGE"),
                        ("NO_PHASE", "TSUKIHI_PHASE_NONE")):
        expect(where, mine, getattr(n, mine), constants[macro])
    check_names(where, "EVENTS", n.EVENTS, constants, "TSUKIHI_EVENT_", str.upper)
    check_names(where, "TWILIGHTS", n.TWILIGHTS, constants, "TSUKIHI_TWILIGHT_", str.upper)
    check_names(where, "STATUSES", n.STATUSES, constants, "TSUKIHI_STATUS_", str.upper)
    check_names(where, "PHASES", n.PHASES, constants, "TSUKIHI_PHASE_", str.upper)
    check_entry_kinds(where, n.ENTRY_KINDS, constants)


def check_names(where: str, label: str, names, constants, prefix: str, to_macro) -> None:
    """A list of names indexed by code against the header's macros of those codes."""
    by_value = macros_with_prefix(constants, prefix)
    header = [by_value.get(i) for i in range(len(names))]
    expect(where, f"{label} (as {prefix}*)", [to_macro(name) for name in names], header)
    count = constants.get(prefix + "COUNT")
    if count is not None:
        expect(where, f"the length of {label}", len(names), count)


def check_entry_kinds(where: str, kinds, constants) -> None:
    header = {value: name.lower() for value, name in
              macros_with_prefix(constants, "TSUKIHI_ENTRY_").items()}
    expect(where, "ENTRY_KINDS", {int(k): v for k, v in kinds.items()}, header)


# ---- JavaScript ---------------------------------------------------------------------------------

def snake(name: str) -> str:
    return re.sub(r"([A-Z])", r"_\1", name).upper()


def check_javascript(structs, constants, repository: Path) -> None:
    where = "javascript"
    text = (repository / "bindings" / "js" / "tsukihi.js").read_text(encoding="utf-8")
    block = re.search(r"^const LAYOUT = Object\.freeze\(\{\n(.*?)^\}\);\n", text, re.M | re.S)
    if not block:
        problems.append(f"{where}: no `const LAYOUT = Object.freeze({{ ... }});` block")
        return
    layout = {}
    for line in block.group(1).splitlines():
        entry = re.fullmatch(r"\s*(\w+): Object\.freeze\(\{ (.*) \}\),", line)
        if not entry:
            problems.append(f"{where}: a line of LAYOUT not of the form `name: Object.freeze"
                            f"({{ sizeof: n, field: n, ... }}),`: {line.strip()}")
            continue
        pairs = re.findall(r"(\w+): (\d+)", entry.group(2))
        layout[entry.group(1)] = {key: int(value) for key, value in pairs}
        if len(pairs) != entry.group(2).count(":"):
            problems.append(f"{where}: LAYOUT.{entry.group(1)} has a value that is not a number")
    expect(where, "the structs of LAYOUT", sorted("tsukihi_" + name for name in layout),
           sorted(structs))
    for name, offsets in layout.items():
        c = structs.get("tsukihi_" + name)
        if c is None:
            continue
        expect(where, f"LAYOUT.{name}.sizeof", offsets.get("sizeof"), c["sizeof"])
        fields = [key for key in offsets if key != "sizeof"]
        expect(where, f"the fields of LAYOUT.{name}", fields, [f["name"] for f in c["fields"]])
        for field in c["fields"]:
            if field["name"] in offsets:
                expect(where, f"LAYOUT.{name}.{field['name']}", offsets[field["name"]],
                       field["offset"])

    def number(name: str):
        found = re.search(rf"^const {name} = (-?\d+);", text, re.M)
        if not found:
            problems.append(f"{where}: no `const {name} = <number>;`")
            return None
        return int(found.group(1))

    seasonal = next(f for f in structs["tsukihi_calendar"]["fields"] if f["name"] == "seasonal")
    expect(where, "SEASONAL_SLOTS", number("SEASONAL_SLOTS"), seasonal["count"])
    expect(where, "INT32_SIZE", number("INT32_SIZE"), 4)
    # The first version's size and the whole struct's, which the module passes.
    expect(where, "DAY_SIZE", number("DAY_SIZE"), constants["TSUKIHI_DAY_SIZE_V1"])
    expect(where, "DAY_FULL_SIZE", number("DAY_FULL_SIZE"), constants["TSUKIHI_DAY_SIZE_V2"])
    expect(where, "DOUBLE_SIZE", number("DOUBLE_SIZE"), 8)
    for mine, macro in (("MAX_TERMS", "TSUKIHI_TERMS_PER_YEAR"),
                        ("MAX_PHASES", "TSUKIHI_MAX_PHASES_PER_YEAR"),
                        ("MAX_ENTRIES", "TSUKIHI_MAX_CALENDAR_ENTRIES"),
                        ("MAX_CALENDAR_DAYS", "TSUKIHI_MAX_CALENDAR_DAYS"),
                        ("NAME_ROKUYO", "TSUKIHI_NAME_ROKUYO"),
                        ("NAME_KANSHI", "TSUKIHI_NAME_KANSHI"),
                        ("NAME_HOLIDAY", "TSUKIHI_NAME_HOLIDAY"),
                        ("NAME_SEASONAL", "TSUKIHI_NAME_SEASONAL")):
        expect(where, mine, number(mine), constants[macro])
    # The result buffer: the day, then the out-parameters of the other calls.
    scratch = number("SCRATCH_SIZE")
    if scratch is not None:
        # The largest out-parameter: a tsukihi_instant, or the three doubles of the Moon's phase.
        room = structs["tsukihi_day"]["sizeof"] + max(structs["tsukihi_instant"]["sizeof"], 3 * 8)
        if scratch < room:
            problems.append(f"{where}: SCRATCH_SIZE {scratch} holds less than the day and an "
                            f"instant ({room} bytes)")

    def names(label: str):
        found = re.search(rf"^const {label} = Object\.freeze\(\[(.*?)\]\);", text, re.M | re.S)
        if not found:
            problems.append(f"{where}: no `const {label} = Object.freeze([...]);`")
            return []
        return re.findall(r"'(\w+)'", found.group(1))

    check_names(where, "EVENTS", names("EVENTS"), constants, "TSUKIHI_EVENT_", snake)
    check_names(where, "STATUSES", names("STATUSES"), constants, "TSUKIHI_STATUS_", snake)
    check_names(where, "PHASES", names("PHASES"), constants, "TSUKIHI_PHASE_", snake)
    kinds = re.search(r"^const ENTRY_KINDS = Object\.freeze\(\{(.*?)\}\);", text, re.M)
    check_entry_kinds(where, dict(re.findall(r"(\d+): '(\w+)'", kinds.group(1)) if kinds
                                  else []), constants)

    # No offset as a literal number in the functions: a pointer plus a number, or a getter or
    # setter of the module's memory at a number.
    for number_at, line in enumerate(text.splitlines(), 1):
        if re.search(r"\b(p|at|out|countAt|this\.scratch)\s*\+\s*\d"
                     r"|\.(get|set)(Int32|Uint32|Float64)\(\s*\d", line):
            problems.append(f"{where}: line {number_at} uses a literal offset: {line.strip()}")


def main() -> int:
    program, repository = sys.argv[1], Path(sys.argv[2])
    structs, constants = read_header(program)
    check_python(structs, constants, repository)
    check_javascript(structs, constants, repository)
    if problems:
        print(f"check_layout: {len(problems)} mismatch(es) between the bindings and tsukihi.h:")
        for problem in problems:
            print("  MISMATCH " + problem)
        return 1
    print(f"check_layout: {checked} comparisons of {len(structs)} structs and "
          f"{len(constants)} constants, Python and JavaScript agree with tsukihi.h")
    return 0


if __name__ == "__main__":
    sys.exit(main())
