extends Node
# Runs the workloads of the engine benchmarks and prints one JSON line per figure:
#   {"workload": "...", "n": N, "ns": nanoseconds per item}
# then quits. Frame sleep is off (low-processor mode off, no fps limit).

const Ticker = preload("res://ticker.gd")

func _ready():
	OS.low_processor_usage_mode = false
	Engine.target_fps = 0
	call_deferred("run")

func emit(workload, n, ns):
	print(JSON.print({"workload": workload, "n": n, "ns": ns}))

func add_tickers(parent, n):
	for i in range(n):
		var t = Node.new()
		t.set_script(Ticker)
		t.name = "t%d" % i
		if i == n - 1:
			t.add_to_group("target")
		parent.add_child(t)

func frame_dispatch(n):
	var holder = Node.new()
	add_child(holder)
	add_tickers(holder, n)
	yield(get_tree(), "idle_frame")
	var frames = 30
	var start = OS.get_ticks_usec()
	for i in range(frames):
		yield(get_tree(), "idle_frame")
	var usec = OS.get_ticks_usec() - start
	emit("frame_dispatch", n, usec * 1000.0 / (frames * n))
	# Lookups in the same tree.
	var calls = 2000
	start = OS.get_ticks_usec()
	for i in range(calls):
		get_tree().get_nodes_in_group("target")
	emit("find_by_tag", n, (OS.get_ticks_usec() - start) * 1000.0 / calls)
	calls = 20 if n >= 100000 else 200
	start = OS.get_ticks_usec()
	for i in range(calls):
		holder.find_node("t%d" % (n - 1 - (i % 10)), false, false)
	emit("find_by_name", n, (OS.get_ticks_usec() - start) * 1000.0 / calls)
	holder.queue_free()
	yield(get_tree(), "idle_frame")

func spawn():
	var root = Node.new()
	for i in range(9):
		var child = Spatial.new()
		child.name = "part%d" % i
		root.add_child(child)
		child.owner = root
	var packed = PackedScene.new()
	packed.pack(root)
	var holder = Node.new()
	add_child(holder)
	var count = 2000
	var start = OS.get_ticks_usec()
	for i in range(count):
		holder.add_child(packed.instance())
	emit("spawn_10_objects", count, (OS.get_ticks_usec() - start) * 1000.0 / count)
	holder.queue_free()
	root.free()
	yield(get_tree(), "idle_frame")

var fired = 0

func on_timer():
	fired += 1

func timers():
	var count = 10000
	var start = OS.get_ticks_usec()
	for i in range(count):
		get_tree().create_timer(0.0).connect("timeout", self, "on_timer")
	var created = OS.get_ticks_usec() - start
	start = OS.get_ticks_usec()
	while fired < count:
		yield(get_tree(), "idle_frame")
	emit("delayed_call", count, (created + OS.get_ticks_usec() - start) * 1000.0 / count)

func scene_load(n):
	var root = Node.new()
	root.name = "Root"
	for i in range(n):
		var child = Spatial.new()
		child.name = "o%d" % i
		child.translation = Vector3(i, 0, 0)
		root.add_child(child)
		child.owner = root
	var packed = PackedScene.new()
	packed.pack(root)
	var path = "user://peer_scene_%d.tscn" % n
	ResourceSaver.save(path, packed)
	root.free()
	var start = OS.get_ticks_usec()
	var loaded = ResourceLoader.load(path, "", true)
	var instance = loaded.instance()
	add_child(instance)
	emit("scene_load", n, (OS.get_ticks_usec() - start) * 1000.0 / n)
	instance.queue_free()
	yield(get_tree(), "idle_frame")

func run():
	for n in [1000, 10000, 100000]:
		yield(frame_dispatch(n), "completed")
	yield(spawn(), "completed")
	yield(timers(), "completed")
	for n in [1000, 10000]:
		yield(scene_load(n), "completed")
	get_tree().quit()
