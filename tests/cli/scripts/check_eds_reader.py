"""The EDS as a reader of such files takes it: gatesmith-cli eds for each CANopen product over a
project, read back with Python's INI reader in strict mode (a section or key written twice is an
error there, as in the tools that import an EDS), then checked for what those tools rely on: every
listed object has its section, the object lists count right, a record's SubNumber matches its
sub-index sections, and every SDO server row of the project is an entry of its object with the
data type of its size and the access of its page."""
import configparser
import pathlib
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

cli, project = sys.argv[1], pathlib.Path(sys.argv[2])
DATA_TYPE = {1: "0x0005", 2: "0x0006", 4: "0x0007"}


def fail(text):
    print(text, file=sys.stderr)
    sys.exit(1)


def check(product, out):
    run = subprocess.run([cli, "eds", str(project), "-o", str(out), "--device-type", str(product)],
                         capture_output=True, text=True)
    if run.returncode != 0:
        fail(f"product {product}: eds exited {run.returncode}: {run.stderr}")
    eds = configparser.ConfigParser(strict=True, interpolation=None)
    eds.optionxform = str  # keys keep their letter case
    try:
        eds.read_string(out.read_bytes().decode("cp1252"))
    except configparser.Error as error:
        fail(f"product {product}: not a readable EDS: {error}")

    for listing in ("MandatoryObjects", "OptionalObjects", "ManufacturerObjects"):
        entries = eds[listing]
        count = int(entries["SupportedObjects"])
        listed = [entries[str(i)] for i in range(1, count + 1)]
        if len(entries) != count + 1:
            fail(f"product {product}: [{listing}] says {count} objects but holds {len(entries) - 1}")
        for index in listed:
            if f"{int(index, 16):04X}" not in eds:
                fail(f"product {product}: [{listing}] lists {index}, which has no section")

    for name in eds.sections():
        if eds[name].get("ObjectType") == "0x9":
            subs = [s for s in eds.sections() if s.startswith(name + "sub")]
            if int(eds[name]["SubNumber"]) != len(subs):
                fail(f"product {product}: [{name}] SubNumber {eds[name]['SubNumber']} for {len(subs)} entries")

    manufacturer = {int(v, 16) for k, v in eds["ManufacturerObjects"].items() if k != "SupportedObjects"}
    rows = ET.parse(project / "SDO_Server_CANopen.xml").getroot()
    for page, access in (("SDO_Read", "ro"), ("SDO_Write", "rw")):
        for row in rows.find(page):
            index, sub = int(row.get("Index"), 16), int(row.get("SubIndex"))
            section = f"{index:04X}sub{sub:X}"
            if index not in manufacturer or section not in eds:
                fail(f"product {product}: the {page} row {index:#06x}/{sub} is not in the EDS")
            entry = eds[section]
            if entry["DataType"] != DATA_TYPE[int(row.get("NByte"))] or entry["AccessType"] != access:
                fail(f"product {product}: [{section}] has {entry['DataType']} {entry['AccessType']}")


with tempfile.TemporaryDirectory() as work:
    for product in (8, 24, 33):
        check(product, pathlib.Path(work) / f"gateway-{product}.eds")
