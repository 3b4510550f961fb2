# The per-frame summary of a Wine relay trace, for tools/gdi-calls.sh: the
# calls whose return address lies in the program (0x004xxxxx) between the
# start and the end of each frame timer message.
import collections
import re
import sys

call = re.compile(r'Call (gdi32|user32|kernel32|kernelbase)\.(\w+)\(.*\) ret=(004[0-9a-f]{5})')
tick = re.compile(r'Call window proc 00[0-9A-F]+ \(hwnd=[0-9a-f]+,msg=WM_TIMER,wp=00000001')
ret = re.compile(r'Ret  window proc 00[0-9A-F]+ \(hwnd=[0-9a-f]+,msg=WM_TIMER,wp=00000001')
frames=[]; cur=None
for line in open(sys.argv[1], errors='replace'):
    if tick.search(line): cur=collections.Counter(); continue
    if cur is not None and ret.search(line): frames.append(cur); cur=None; continue
    if cur is not None:
        m=call.search(line)
        if m: cur[m.group(1)+'.'+m.group(2)]+=1
frames=frames[20:]  # past the start-up
drawing={'gdi32.SelectObject','gdi32.Polyline','gdi32.SetPixel','gdi32.BitBlt'}
fixed=collections.Counter(); per=collections.Counter(); balanced=0
for f in frames:
    key=tuple(sorted((k,v) for k,v in f.items() if k not in drawing))
    fixed[key]+=1
    if f['gdi32.SelectObject']==f['gdi32.Polyline']: balanced+=1
    for k in drawing: per[k]+=f[k]
print("frames", len(frames))
print("frames with SelectObject == Polyline:", balanced)
print("drawing calls per frame (mean):", {k: round(per[k]/max(1,len(frames)),1) for k in sorted(drawing)})
print("the other calls of a frame, and in how many frames:")
for key,n in fixed.most_common(4): print("  ",n, ", ".join("%s %d"%kv for kv in key))
calls=collections.Counter()
for f in frames: calls.update(f)
print("calls a frame (mean), %.1f in all:" % (sum(calls.values())/max(1,len(frames))))
for k,v in sorted(calls.items(), key=lambda kv: (-kv[1], kv[0])):
    print("   %6.2f %s" % (v/max(1,len(frames)), k))
