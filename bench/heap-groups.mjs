// What a page's memory holds, through the Chrome DevTools Protocol: after a
// full collection, the heap's use by kind (Runtime.getHeapUsage) and the
// largest groups of objects of a heap snapshot by self size. Array buffer
// data is grouped by the object that holds its buffer (WebAssembly.Memory,
// AudioBuffer, ImageData, a file system node...), the rest by kind and
// constructor. Used by bench/web-play.mjs.

// Views and plumbing between an array buffer's data and its holder.
const passThrough = (name) =>
  /^(ArrayBuffer|\w*Array|DataView|Window.*|system \/ .*|blink::.*|\(.*\)|)$/.test(name) || name.includes("Window");

// Groups of a parsed snapshot: [{ name, bytes, count }], largest first.
export function snapshotGroups(snapshot) {
  const meta = snapshot.snapshot.meta;
  const nf = meta.node_fields, ef = meta.edge_fields;
  const N = nf.length, E = ef.length;
  const nodeTypes = meta.node_types[0], edgeTypes = meta.edge_types[0];
  const { nodes, edges, strings } = snapshot;
  const iType = nf.indexOf("type"), iName = nf.indexOf("name"), iSize = nf.indexOf("self_size");
  const iEdges = nf.indexOf("edge_count"), iTo = ef.indexOf("to_node"), iEdgeType = ef.indexOf("type");
  const count = nodes.length / N;
  const name = (i) => strings[nodes[i * N + iName]];
  const type = (i) => nodeTypes[nodes[i * N + iType]];
  // Strong retainers of each node.
  const retainers = Array.from({ length: count }, () => []);
  for (let i = 0, e = 0; i < count; i++)
    for (let k = nodes[i * N + iEdges]; k > 0; k--, e++)
      if (edgeTypes[edges[e * E + iEdgeType]] !== "weak") retainers[edges[e * E + iTo] / N].push(i);
  // The nearest holder of a buffer's data, a few steps up, level by level.
  const holder = (i) => {
    let level = [i];
    const seen = new Set(level);
    for (let depth = 0; depth < 5 && level.length; depth++) {
      const found = level.map(name).find((n) => !passThrough(n));
      if (found) return found === "Memory" ? "WebAssembly.Memory" : found;
      level = level.flatMap((j) => retainers[j]).filter((j) => !seen.has(j) && seen.add(j));
    }
    return "unknown";
  };
  const groups = new Map();
  for (let i = 0; i < count; i++) {
    const t = type(i), n = name(i);
    let key;
    if (n === "system / JSArrayBufferData") key = `array buffers held by ${holder(i)}`;
    else if (n.startsWith("system / CppGCManaged (WasmNativeModule)")) key = "compiled wasm";
    else if (t.includes("string")) key = "strings";
    else if (t === "code") key = "code";
    else if (n.startsWith("system / ")) key = "V8 " + n.slice(9).split(" ")[0];
    else if (t === "object" || t === "native") key = `${t === "native" ? "native " : ""}${n.split(" ")[0] || "(anonymous)"}`;
    else key = `(${t})`;
    const g = groups.get(key) || { name: key, bytes: 0, count: 0 };
    g.bytes += nodes[i * N + iSize];
    g.count++;
    groups.set(key, g);
  }
  return [...groups.values()].sort((a, b) => b.bytes - a.bytes);
}

// The heap's use and its largest `top` groups for the page as it is now.
export async function heapBreakdown(context, page, top = 5) {
  const cdp = await context.newCDPSession(page);
  try {
    await cdp.send("HeapProfiler.enable");
    // The DOM's garbage goes in a second collection, after the first one
    // swept the script objects that held it.
    await cdp.send("HeapProfiler.collectGarbage");
    await cdp.send("HeapProfiler.collectGarbage");
    const usage = await cdp.send("Runtime.getHeapUsage");
    const chunks = [];
    cdp.on("HeapProfiler.addHeapSnapshotChunk", (e) => chunks.push(e.chunk));
    await cdp.send("HeapProfiler.takeHeapSnapshot", { reportProgress: false });
    const groups = snapshotGroups(JSON.parse(chunks.join("")));
    return {
      objects: usage.usedSize,
      buffers: usage.backingStorageSize,
      blink: usage.embedderHeapUsedSize,
      groups: groups.slice(0, top),
    };
  } finally {
    await cdp.detach().catch(() => {});
  }
}
