# Writes the small PDFs of the capture scripts: the objects in order (None where the content
# stream goes), their cross-reference table and the trailer.
def write_pdf(path, objs, content, trailer=""):
    out = b"%PDF-1.4\n"; offs = []
    for i, o in enumerate(objs):
        offs.append(len(out))
        if o is None:
            out += f"{i+1} 0 obj\n<< /Length {len(content)} >>\nstream\n".encode() + content + b"\nendstream\nendobj\n"
        else:
            out += f"{i+1} 0 obj\n{o}\nendobj\n".encode()
    x = len(out)
    out += f"xref\n0 {len(objs)+1}\n0000000000 65535 f \n".encode() + b"".join(f"{o:010d} 00000 n \n".encode() for o in offs)
    out += f"trailer\n<< /Size {len(objs)+1} /Root 1 0 R{trailer} >>\nstartxref\n{x}\n%%EOF\n".encode()
    open(path, "wb").write(out)
